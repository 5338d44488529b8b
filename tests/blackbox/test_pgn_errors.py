"""What "pgnload" makes of malformed games (the message, and the game loaded up to the token
before it) and of the tokens whose readings compete."""

import os
import unittest

from book_fixtures import parse_book, position_key
from epd_fixtures import diagram
from pgn_fixtures import AFTER_E4, AFTER_E4_E5, START_BOARD, PgnTest
from tarvix_driver import Tarvix, binary_path, main
from test_epd import limited

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
BLACK_TO_MOVE = "4k3/4p3/8/8/8/8/8/4K3 b - -"
BLACK_BOARD = diagram("4k3/4p3/8/8/8/8/8/4K3", "b")
AFTER_E5 = diagram("4k3/8/8/4p3/8/8/8/4K3", "w", "", "e6")


class Errors(PgnTest):
    def test_each_malformed_token(self):
        long_name = "A" * 79
        long_fen = START_FEN + " " * (83 - len(START_FEN))
        cases = [
            # A tag name of 79 characters; the message has no line end of its own.
            ("[%s \"x\"]\n1. e4 *\n" % long_name,
             "Error, tagname too long: %s" % long_name + START_BOARD),
            ("[#Event \"x\"]\n1. e4 *\n", "Bad character as tag name: #\n" + START_BOARD),
            ("[Event]\n1. e4 *\n", "Bad character as tag separator: ]\n" + START_BOARD),
            ('[FEN "%s"]\n1. e4 *\n' % long_fen,
             "Error: FEN too long: %s\n" % long_fen + START_BOARD),
            # A malformed FEN stops before its moves: they would be played on a half-built
            # board. The board is what the text set up, as "setboard" leaves it.
            ('[FEN "rnbqkbnr/pppppppp w XQ -"]\n1. e4 *\n',
             "Error: bad FEN: rnbqkbnr/pppppppp w XQ -\n"
             + diagram("rnbqkbnr/pppppppp/8/8/8/8/8/8", "w")),
            ("1. e4 e5 2. Nbxd7+!? *\n", "Error: move too long: Nbxd7+!?\n" + AFTER_E4_E5),
            ("1. e4 e5 2. Ke3 *\n", "Illegal move: Ke3\n" + AFTER_E4_E5),
            # The mark after e3 is taken for a promotion piece.
            ("1. e3! *\n", "Illegal move: e3!\n" + START_BOARD),
            # A move given to Black while White is to move.
            ("1... e4 *\n", "Illegal move: e4\n" + START_BOARD),
            ("1. e4 & e5 *\n", "Illegal character & in input stream.\n" + AFTER_E4),
            ("1. e4 . e5 *\n", "Illegal character . in input stream.\n" + AFTER_E4),
            ("1. e4 } e5 *\n", "Illegal character } in input stream.\n" + AFTER_E4),
        ]
        for text, output in cases:
            with self.subTest(text=text):
                self.assertEqual(self.load(text), output)

    def test_implausible_fen_is_kept(self):
        # Well formed: set up as "setboard" would, moves and all (the search refuses it later).
        self.assertEqual(self.load('[FEN "4k3/8/8/8/8/8/8/KK6 w - -"]\n1. Kc2 *\n'),
                         diagram("4k3/8/8/8/8/8/2K5/K7", "b"))

    def test_limits_themselves_are_accepted(self):
        fen_82 = START_FEN + " " * (82 - len(START_FEN))
        cases = [
            ("[%s \"x\"]\n1. e4 *\n" % ("A" * 78), AFTER_E4),
            ('[FEN "%s"]\n1. e4 *\n' % fen_82, AFTER_E4),
            ("1. e4 d5 2. exd5+!? *\n",  # seven characters: the mark is ignored
             diagram("rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR", "b", "KQkq")),
        ]
        for text, output in cases:
            with self.subTest(text=text):
                self.assertEqual(self.load(text), output)

    def test_missing_file(self):
        self.assertEqual(self.session("pgnload missing.pgn", "pgnload"),
                         ["Cannot open file missing.pgn\n", "Cannot open file \n"])

    def test_file_ending_inside_a_token(self):
        # The game stands as far as it was read; nothing past the input is looked at.
        for text, output in [
            ("1. e4 {unclosed", AFTER_E4),
            ("1. e4 (1. d4", AFTER_E4),
            ('[Event "unclosed', START_BOARD),
            ("[Event", START_BOARD),
            ("1. e4 e5", AFTER_E4_E5),
            ("", START_BOARD),
        ]:
            with self.subTest(text=text):
                self.assertEqual(self.load(text), output)


    def test_game_cut_short_inside_a_comment_is_played_on_and_saved_whole(self):
        # The open comment or variation is closed when saved, or the moves played after it
        # would be read back as its text.
        for text, comment in [("1. e4 {unclosed", "{unclosed}"),
                              ("1. e4 (1. d4 (1. c4", "(1. d4 (1. c4))")]:
            with self.subTest(text=text):
                self.load(text)
                self.session("pgnload game.pgn", "e5", "pgnsave out.pgn", "new",
                             "pgnload out.pgn", "pgnsave again.pgn")
                saved = self.read("out.pgn")
                self.assertTrue(saved.endswith("\n\n1. e4 \n%s\ne5 \n\n" % comment), saved)
                self.assertEqual(self.read("again.pgn"), saved)
                self.assertEqual(self.session("pgnload out.pgn")[0], AFTER_E4_E5)
                os.remove(os.path.join(self.dir, "out.pgn"))
                os.remove(os.path.join(self.dir, "again.pgn"))


class MemoryExhaustion(PgnTest):
    MEMORY_LIMIT_KB = 48 * 1024
    COMMENT_BYTES = 64 * 1024 * 1024  # more than the whole memory limit

    def test_comment_larger_than_memory_ends_the_program_with_status_2(self):
        with open(binary_path(), "rb") as program:
            if b"__asan_init" in program.read():
                self.skipTest("a sanitizer build runs without a memory limit")
        with open(os.path.join(self.dir, "huge.pgn"), "w") as out:
            out.write("1. e4 {")
            chunk = "c" * (1 << 20)
            for _ in range(self.COMMENT_BYTES // len(chunk)):
                out.write(chunk)
            out.write("} e5 *\n")
        with Tarvix(*limited(binary_path(), self.MEMORY_LIMIT_KB, "-x"), binary="/bin/sh",
                    cwd=self.dir) as engine:
            engine.expect_banner()
            engine.send("pgnload huge.pgn")
            engine.expect("Out of memory reading PGN input, goodbye.\n", timeout=120)
            self.assertEqual(engine.wait(), 2)
            self.assertEqual(engine.errors, "")


class ReadErrors(PgnTest):
    def test_a_file_that_cannot_be_read(self):
        # A folder opens as a file but gives a read error: no game, and the message; the
        # book is still written, with what was read before (nothing).
        with Tarvix("-x", cwd=self.dir) as engine:
            engine.expect_banner()
            engine.send("pgnload .")
            self.assertEqual(engine.sync(), START_BOARD)
            engine.expect_error("Cannot read file .: Is a directory\n")
            engine.send("book add .")
            self.assertIn("Games compiled: 0\n", engine.sync())
            self.assertEqual(engine.finish(), 0)
            self.assertEqual(engine.errors, "Cannot read file .: Is a directory\n" * 2)
        with open(os.path.join(self.dir, "book.dat"), "rb") as book:
            self.assertEqual(parse_book(book.read()), (0, {}))


def strong_game(moves, white="Kasparov", black="Karpov"):
    return '[White "%s"]\n[Black "%s"]\n[Result "1-0"]\n\n%s 1-0\n\n' % (white, black, moves)


E4, E5, D4, D5, C4 = (position_key(fen) for fen in (
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6",
    "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3",
    "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6",
    "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq c3"))


class HugeTokens(PgnTest):
    """Tokens larger than the memory the program may use: of those that the reader only
    bounds, compares or ignores it holds a prefix, so it reads on in bounded memory."""

    MEMORY_LIMIT_KB = 48 * 1024
    HUGE_BYTES = 64 * 1024 * 1024  # more than the whole memory limit
    HELD_BYTES = 64 * 1024         # what a message shows of such a token

    def write(self, before, fill, after):
        with open(os.path.join(self.dir, "games.pgn"), "w") as out:
            out.write(before)
            chunk = fill * (1 << 20)
            for _ in range(self.HUGE_BYTES // len(chunk)):
                out.write(chunk)
            out.write(after)

    def replies(self, *lines):
        with Tarvix(*limited(binary_path(), self.MEMORY_LIMIT_KB, "-x"), binary="/bin/sh",
                    cwd=self.dir) as engine:
            engine.expect_banner()
            outputs = []
            for line in lines:
                engine.send(line)
                outputs.append(engine.sync(timeout=120))
            self.assertEqual(engine.finish(), 0)
            self.assertEqual(engine.errors, "")
            return outputs

    def booked(self):
        with open(os.path.join(self.dir, "book.dat"), "rb") as book:
            return set(parse_book(book.read())[1])

    def test_book_keeps_the_games_before_a_malformed_huge_token(self):
        cases = [
            ("1. c4 ", "a", " *\n", "Error: move too long: %s\n"),
            ("[", "A", ' "x"]\n1. c4 *\n', "Error, tagname too long: %s"),
            ('[FEN "', "r", '"]\n1. c4 *\n', "Error: FEN too long: %s\n"),
        ]
        for before, fill, after, message in cases:
            with self.subTest(fill=fill):
                self.write(strong_game("1. e4 e5") + before, fill, after + strong_game("1. d4"))
                output = self.replies("book add games.pgn")[0]
                self.assertIn(message % (fill * self.HELD_BYTES), output)
                self.assertNotIn(fill * (self.HELD_BYTES + 1), output)
                self.assertIn("Games compiled: 1\n", output)
                self.assertEqual(self.booked(), {E4, E5})
                os.remove(os.path.join(self.dir, "book.dat"))

    def test_book_reads_past_huge_values_it_only_compares_or_ignores(self):
        # The player names are searched whole: a strong name may follow a long prefix.
        last = strong_game("1. c4 c5", white="x" * (self.HELD_BYTES + 10) + "Kasparov",
                           black="Nobody")
        for tag in ("Event", "Site", "Result", "WhiteTitle", "BlackElo", "Annotator"):
            with self.subTest(tag=tag):
                self.write(strong_game("1. e4 e5") + '[%s "' % tag, "v",
                           '"]\n' + strong_game("1. d4 d5") + last)
                output = self.replies("book add games.pgn")[0]
                self.assertIn("Games compiled: 3\n", output)
                self.assertEqual(self.booked(), {E4, E5, D4, D5, C4})
                os.remove(os.path.join(self.dir, "book.dat"))

    def test_loading_keeps_every_value_and_comment_whole(self):
        # Longer than what is held of a token, yet all of it is loaded and saved again.
        kept = ['[Event "%s"]\n' % ("e" * 2 * self.HELD_BYTES),
                '[Annotator "%s"]\n' % ("n" * 2 * self.HELD_BYTES),
                "{%s}" % ("c" * 2 * self.HELD_BYTES)]
        self.write(kept[0] + kept[1] + "\n1. e4 " + kept[2] + " ", "a", " *\n")
        loaded, _ = self.replies("pgnload games.pgn", "pgnsave saved.pgn")
        self.assertEqual(loaded, "Error: move too long: %s\n" % ("a" * self.HELD_BYTES) + AFTER_E4)
        saved = self.read("saved.pgn")
        for text in kept:
            self.assertIn(text, saved)


class TokenPriorities(PgnTest):
    def test_competing_readings(self):
        fen = '[FEN "%s"]\n' % BLACK_TO_MOVE
        cases = [
            ("1. e4 e5 0-1 2. Nf3\n", AFTER_E4_E5),  # a result ends the game
            ("1. e4 e5 0-1x\n", "Illegal move: 0-1x\n" + AFTER_E4_E5),
            ("1. e4 1-0 e5\n", AFTER_E4),
            ("1. e4 1/2-1/2 e5\n", AFTER_E4),
            ("1. e4 1/2 e5\n", "Illegal character / in input stream.\n" + AFTER_E4),
            (fen + "1... e5 *\n", AFTER_E5),  # the number 1. and two dots
            (fen + "1.. e5 *\n", "Illegal character . in input stream.\n" + BLACK_BOARD),
            # The next game's tags end a game that has no result.
            ('1. e4 e5\n[Event "next"]\n1. d4 *\n', AFTER_E4_E5),
            # "White" only as a whole word: [Whites ...] is another tag.
            ('[Whites "x"]\n[white "y"]\n1. e4 *\n', AFTER_E4),
        ]
        for text, output in cases:
            with self.subTest(text=text):
                self.assertEqual(self.load(text), output)

    def test_tag_names_and_next_game(self):
        saved = self.resaved('[Whites "x"]\n[white "y"]\n1. e4 e5\n[Event "next"]\n1. d4 *\n')
        self.assertIn('[White "y"]\n', saved)
        self.assertIn('[Whites "x"]\n', saved)
        self.assertNotIn("next", saved)

    def test_unclosed_variation_ends_at_the_next_white_tag(self):
        # An "[Event" line inside the variation is its text; a line starting "[White" ends it.
        game = '1. e4 (1. d4 d5\n[Event "swallowed"]\n[White "next"]\n1. c4 *\n'
        self.assertEqual(self.load(game), AFTER_E4)
        saved = self.resaved(game)
        # Saved closed, so that nothing written after it is swallowed.
        self.assertTrue(saved.endswith('\n\n1. e4 \n(1. d4 d5\n[Event "swallowed"]\n)\n\n\n'),
                        saved)
        self.assertNotIn("next", saved)


if __name__ == "__main__":
    main()
