"""Playing from the opening book: "bk" listings, the "book" policy words, book moves in
console and xboard games, and books that are damaged or joined together."""

import re
import unittest

from book_fixtures import (BookFolderCase, book_bytes, looking_lines, position_key, read_book,
                           write_book)
from tarvix_driver import PROMPT, Tarvix, after_banner, console_output, engine_output, main, run

# Positions after one white move from the start, in the order the move list holds them.
AFTER = {
    "Nc3": "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq -",
    "Nf3": "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -",
    "c4": "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3",
    "d4": "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3",
    "e4": "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
    "h4": "rnbqkbnr/pppppppp/8/8/7P/8/PPPPPPP1/RNBQKBNR b KQkq h3",
}
AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6"
AFTER_E4_E5_NF3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -"

LOADED = looking_lines("book.dat") + "0 hash collisions... "
# An xboard thinking line: depth, score, time, nodes, variation.
THINKING = re.compile(r"^ *\d+ +-?\d+ +\d+ +\d+ ", re.M)
# While pondering the opponent's move is in parentheses.
PONDER_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+  \(\S+\)", re.M)


def book_of(**moves):
    """A book holding the positions after the given first moves with (wins, losses, draws)."""
    return book_bytes([(position_key(AFTER[m]),) + counts for m, counts in moves.items()])


class BookDirectory(BookFolderCase):
    """Each test runs the program in a folder of its own holding the book it writes."""

    def console(self, *lines):
        outcome = run(lines=list(lines), cwd=self.dir)
        self.assertEqual(outcome.status, 0, outcome)
        return PROMPT.sub("", after_banner(outcome.stdout)), outcome.stderr

    def engine(self):
        engine = Tarvix("-x", cwd=self.dir)
        engine.expect_banner()
        return engine


class Listing(BookDirectory):
    def test_no_book(self):
        self.assertEqual(console_output("bk", "bk"), looking_lines() + "\n" + "\n")
        # In engine mode the search path is not shown, the missing book is.
        self.assertEqual(engine_output("bk"), " No book found.\n\n\n")

    def test_listing_texts(self):
        cases = [
            ("no move", book_bytes([(position_key(AFTER_E4_E5), 1, 0, 0)]),
             " Opening database: 1 book positions.\n"
             " In this position, there is no book move.\n\n"),
            ("one move", book_of(e4=(10, 0, 0)),
             " Opening database: 1 book positions.\n"
             " In this position, there is one book move:\n"
             " e4(100/10/0/0)  \n \n"
             " e4(105)  \n \n"),
            # Four per line, and no blank lines after a full line.
            ("four moves", book_of(Nc3=(1, 0, 1), Nf3=(0, 2, 0), c4=(3, 1, 0), d4=(0, 0, 5)),
             " Opening database: 4 book positions.\n"
             " In this position, there are 4 book moves:\n"
             " Nc3(75/1/0/1)  Nf3( 0/0/2/0)  c4(75/3/1/0)  d4(50/0/0/5) \n"
             " c4(76)  Nc3(50)  d4(40)  Nf3(0)  \n \n"),
            ("five moves", book_of(Nc3=(1, 0, 0), Nf3=(2, 0, 0), c4=(3, 0, 0), d4=(4, 0, 0),
                                   e4=(0, 0, 0)),
             " Opening database: 5 book positions.\n"
             " In this position, there are 5 book moves:\n"
             " Nc3(100/1/0/0)  Nf3(100/2/0/0)  c4(100/3/0/0)  d4(100/4/0/0) \n"
             " e4(nan/0/0/0)  \n \n"
             " d4(102)  c4(101)  Nf3(101)  Nc3(100)  e4(0)  \n \n"),
        ]
        for name, data, listing in cases:
            with self.subTest(name):
                write_book(self.dir, data)
                stdout, _ = self.console("bk")
                # Ties in weight may list in either order: c4 and Nf3 both weigh 101.
                stdout = stdout.replace(" Nf3(101)  c4(101) ", " c4(101)  Nf3(101) ")
                self.assertEqual(stdout, LOADED + listing + "\n")

    def test_random_pick_is_shown(self):
        write_book(self.dir, book_of(e4=(3, 1, 1)))
        stdout, _ = self.console("book random", "bk")
        self.assertTrue(stdout.endswith("\n(Random picked move #0 e2e4 from above list)\n"
                                        "B p=80\n\n"), stdout)
        write_book(self.dir, book_of(e4=(0, 0, 0)))
        stdout, _ = self.console("book random", "bk")
        self.assertTrue(stdout.endswith("p=NO EXPERIENCES\n\n"), stdout)


class PolicyWords(unittest.TestCase):
    def test_replies(self):
        cases = [("on", "book now on.\n"), ("prefer", "book now on.\n"),
                 ("off", "book now off.\n"), ("best", "book now best.\n"),
                 ("worst", "book now worst.\n"), ("random", "book now random.\n"),
                 ("", ""), ("onward", ""), ("add", "The syntax to add a new book is:\n\n"
                                                   "\tbook add file.pgn\n"),
                 ("add no-such-file.pgn", "The syntax to add a new book is:\n\n"
                                          "\tbook add file.pgn\n")]
        for word, reply in cases:
            with self.subTest(word=word):
                # Replies come in engine mode too.
                self.assertEqual(engine_output(("book " + word).strip()), reply)


class Playing(BookDirectory):
    def first_moves(self, *setup, games=1):
        """The engine's first moves as White in fresh games after the setup lines."""
        with self.engine() as engine:
            engine.send(*setup)
            moves = []
            for _ in range(games):
                engine.send("new", "go")
                moves.append(engine.expect(re.compile(r"move (\S+)\n")).group(1))
            self.assertEqual(engine.finish(), 0)
        return moves

    def test_best_and_worst(self):
        write_book(self.dir, book_of(e4=(10, 0, 0), d4=(0, 3, 1)))  # weights 105 and 0
        self.assertEqual(self.first_moves("book best"), ["e2e4"])
        self.assertEqual(self.first_moves("book worst"), ["d2d4"])  # even a move that lost

    def test_on_never_plays_a_move_of_weight_zero(self):
        # Weights 105, 50 and 0: the draw is among the three best, in proportion.
        write_book(self.dir, book_of(e4=(10, 0, 0), c4=(1, 1, 2), d4=(0, 3, 1)))
        moves = self.first_moves("book on", games=40)
        self.assertNotIn("d2d4", moves)
        self.assertEqual(set(moves), {"e2e4", "c2c4"})

    def test_no_usable_weight_means_a_search(self):
        write_book(self.dir, book_of(h4=(0, 5, 0)))
        with self.engine() as engine:
            engine.send("post", "sd 2", "go")
            engine.expect(THINKING)
            self.assertNotEqual(engine.expect(re.compile(r"move (\S+)\n")).group(1), "h2h4")
            self.assertEqual(engine.finish(), 0)

    def test_off_searches_instead(self):
        write_book(self.dir, book_of(h4=(10, 0, 0)))
        with self.engine() as engine:
            engine.send("easy", "post", "sd 2", "book off", "go")
            engine.expect(THINKING)
            self.assertNotEqual(engine.expect(re.compile(r"move (\S+)\n")).group(1), "h2h4")
            engine.send("new", "book on", "go")
            seen = engine.expect("move h2h4\n")
            self.assertIsNone(THINKING.search(seen), seen)
            self.assertEqual(engine.finish(), 0)
        # At the console "book off" keeps the book from being looked for at all.
        stdout, _ = self.console("book off", "sd 1", "e4", "quit")
        self.assertNotIn("Looking for opening book", stdout)

    def test_console_book_move(self):
        write_book(self.dir, book_of(e4=(10, 0, 0)))
        stdout, _ = self.console("go")
        self.assertIn(LOADED + " Opening database: 1 book positions.\n", stdout)
        # A book move has no statistics block, but the board and the move line.
        self.assertNotIn("Rate=", stdout)
        self.assertIn("\nMy move is : e4\n", stdout)

    def test_a_game_starts_in_the_book_and_leaves_it(self):
        write_book(self.dir, book_bytes([(position_key(AFTER["e4"]), 10, 0, 0),
                                         (position_key(AFTER_E4_E5_NF3), 10, 0, 0)]))
        with self.engine() as engine:
            engine.send("easy", "post", "sd 2", "go")  # no thinking on the opponent's time
            seen = engine.expect("move e2e4\n")
            engine.send("e7e5")
            seen += engine.expect("move g1f3\n")
            self.assertIsNone(THINKING.search(seen), seen)  # neither move was searched
            engine.send("b8c6")
            engine.expect(THINKING)
            engine.expect(re.compile(r"move (\S+)\n"))
            self.assertEqual(engine.finish(), 0)

    def test_pondering_searches_past_the_book_and_hint_follows_it(self):
        # The book holds Black's reply too, but thinking on Black's time never asks it.
        write_book(self.dir, book_bytes([(position_key(AFTER["e4"]), 10, 0, 0),
                                         (position_key(AFTER_E4_E5), 0, 0, 4)]))
        with self.engine() as engine:
            engine.send("hard", "post", "go")
            engine.expect("move e2e4\n")
            engine.expect(PONDER_LINE)
            engine.send("hint")
            engine.expect(re.compile(r"^Hint: [a-hKQRBNO]\S*\n", re.M))
            self.assertEqual(engine.finish(), 0)

    def test_engine_as_black_answers_from_the_book(self):
        write_book(self.dir, book_bytes([(position_key(AFTER_E4_E5), 0, 0, 4)]))
        with self.engine() as engine:
            engine.send("e2e4")
            engine.expect("move e7e5\n")
            self.assertEqual(engine.finish(), 0)


class DamagedBooks(BookDirectory):
    def test_wrong_magic_is_reported_and_left_alone(self):
        data = b"\x42\x23\x08\x15\x04" + book_of(e4=(1, 0, 0))[5:]
        write_book(self.dir, data)
        stdout, stderr = self.console("bk")
        self.assertEqual(stdout, "Looking for opening book in book.dat...\n"
                                 "Read opening book (book.dat)...\n"
                         + looking_lines()[len("Looking for opening book in book.dat...\n"):]
                         + "\n")
        self.assertEqual(stderr, " File book.dat does not conform to the current format.\n"
                                 " Consider rebuilding it.\n\n")
        self.assertEqual(read_book(self.dir), data)

    def test_understated_count_and_joined_books_load(self):
        filler = [(position_key("4k3/8/8/8/8/8/%dP6/4K3 b - -" % rank), 1, 0, 0)
                  for rank in range(1, 8)]
        understated = book_bytes([(position_key(AFTER["e4"]), 2, 0, 0)] + filler * 3, count=1)
        joined = book_of(d4=(1, 0, 0)) + book_of(e4=(1, 0, 0)) * 3
        truncated = book_of(e4=(1, 0, 0))[:-1]
        cases = [(understated, " e4(100/2/0/0) "), (joined, " d4(100/1/0/0) "),
                 (truncated, "there is no book move"), (book_bytes([])[:7], "no book move"),
                 (book_bytes([], count=0xFFFFFFFF), "no book move")]
        for data, listed in cases:
            with self.subTest(listed=listed, size=len(data)):
                write_book(self.dir, data)
                stdout, stderr = self.console("bk", "go")
                self.assertIn(listed, stdout)
                self.assertIn("My move is : ", stdout)
                self.assertEqual(stderr, "")


if __name__ == "__main__":
    main()
