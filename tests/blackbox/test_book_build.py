"""Compiling the opening book from PGN games with "book add": the bytes of "book.dat", the
strong-side rule, results, the ply limit, games that stop the compilation, and books that
must be left as they were."""

import os
import resource
import signal
import struct
import subprocess

from book_fixtures import (MAGIC, BookFolderCase, book_bytes, parse_book, position_key, read_book,
                           write_book, written_book)
from tarvix_driver import PROMPT, after_banner, binary_path, main, run

AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"
AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6"
AFTER_D4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3"
AFTER_D4_D5 = "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6"
E4, E5, D4, D5 = (position_key(f) for f in (AFTER_E4, AFTER_E4_E5, AFTER_D4, AFTER_D4_D5))

# Twenty-six half-moves of a main line: only the positions after the first 21 are booked.
LONG_GAME = ("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 "
             "8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 13. Nc3 Bb7")


def game(moves, result="1-0", white_title="GM", black_title="GM", white="Anon A",
         black="Anon B", token=None):
    tags = '[Event "test"]\n[White "%s"]\n[Black "%s"]\n' % (white, black)
    if white_title is not None:
        tags += '[WhiteTitle "%s"]\n' % white_title
    if black_title is not None:
        tags += '[BlackTitle "%s"]\n' % black_title
    if result is not None:
        tags += '[Result "%s"]\n' % result
    return tags + "\n" + moves + " " + (token or result or "*") + "\n\n"


def statistics(games, new, duplicates):
    """The lines a compilation ends with, when it takes less than a second."""
    scanned = new + duplicates
    return ("\nTime = 1 seconds\nGames compiled: %d\nGames per second: %f\n"
            "Positions scanned: %d\nPositions per second: %f\n"
            "New & unique added: %d positions\nDuplicates not added: %d positions\n"
            % (games, games, scanned, scanned, new, duplicates))


class BookFolder(BookFolderCase):
    """Each test compiles in a folder of its own."""

    def compile(self, pgn, *after):
        """Runs "book add" of a file holding pgn, then the lines after; gives stdout
        without the banner and prompts, and stderr."""
        with open(os.path.join(self.dir, "games.pgn"), "w") as f:
            f.write(pgn)
        outcome = run(lines=["book add games.pgn"] + list(after), cwd=self.dir)
        self.assertEqual(outcome.status, 0, outcome)
        return PROMPT.sub("", after_banner(outcome.stdout)), outcome.stderr

    def entries(self):
        return parse_book(read_book(self.dir))[1]

    def fresh(self):
        if os.path.exists(os.path.join(self.dir, "book.dat")):
            os.remove(os.path.join(self.dir, "book.dat"))


class Compiling(BookFolder):
    def test_golden_bytes_and_a_second_compilation(self):
        stdout, stderr = self.compile(game("1. e4 e5"))
        self.assertEqual(stderr, "")
        self.assertEqual(stdout, "Created new book book.dat!\nGot 0 hash collisions\n"
                         + statistics(1, 2, 0))
        # The magic, a count of 2, then White's move that won and Black's that lost, in the
        # order of their slots.
        golden = bytes.fromhex("4223081503" "00000002" "0000" "0001" "0000" "ab0ce16bf1f25049"
                               "0001" "0000" "0000" "440d99ca88bd7241")
        self.assertEqual(read_book(self.dir), golden)
        self.assertEqual(golden, written_book([(E4, 1, 0, 0), (E5, 0, 1, 0)]))

        stdout, _ = self.compile(game("1. e4 e5"))
        self.assertEqual(stdout, "Opened existing book!\nRead 2 book positions\n"
                         "Got 0 hash collisions\nGot 0 hash collisions\n" + statistics(1, 0, 2))
        self.assertEqual(read_book(self.dir), written_book([(E4, 2, 0, 0), (E5, 0, 2, 0)]))

    def test_the_strong_sides(self):
        anon = ("Anon A", "Anon B")
        cases = [
            ("GM", "GM", anon, {E4, E5}), ("IM", None, anon, {E4}), ("FM", "", anon, {E4}),
            (None, "GM", anon, {E5}), ("gm", "GM ", anon, set()), ("WGM", "CM", anon, set()),
            (None, None, anon, set()),
            # A strong name, anywhere in the tag and in its own case only.
            (None, None, ("Kasparov, Garry", "Anon B"), {E4}),
            (None, None, ("Anon A", "Team Kramnik"), {E5}),
            (None, None, ("kasparov", "KRAMNIK"), set()),
        ]
        for white_title, black_title, (white, black), booked in cases:
            with self.subTest(white=white_title or white, black=black_title or black):
                self.fresh()
                self.compile(game("1. e4 e5", white_title=white_title, black_title=black_title,
                                  white=white, black=black))
                self.assertEqual(set(self.entries()), booked)

    def test_results_count_for_the_mover(self):
        cases = [
            ("1-0", None, (1, 0, 0), (0, 1, 0)),
            ("0-1", None, (0, 1, 0), (1, 0, 0)),
            ("1/2-1/2", None, (0, 0, 1), (0, 0, 1)),
            ("*", None, (0, 0, 0), (0, 0, 0)),
            (None, "1-0", (0, 0, 0), (0, 0, 0)),  # only the Result tag counts
            ("1/2", "*", (0, 0, 0), (0, 0, 0)),
        ]
        for result, token, after_e4, after_e5 in cases:
            with self.subTest(result=result):
                self.fresh()
                _, stderr = self.compile(game("1. e4 e5", result=result, token=token))
                self.assertEqual(self.entries(), {E4: after_e4, E5: after_e5})

    def test_only_the_first_21_half_moves(self):
        stdout, _ = self.compile(game(LONG_GAME))
        self.assertTrue(stdout.endswith(statistics(1, 21, 0)), stdout)
        self.assertEqual(len(self.entries()), 21)

    def test_a_position_reached_again_is_a_duplicate(self):
        # The start position's knights go out and back: the position after 2...Ng8 is the
        # start position again (booked like any other), then the
        # positions after 3. Nf3 and 3... Nf6 repeat those after moves 1 and 2.
        stdout, _ = self.compile(game("1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6", result="1/2-1/2"))
        self.assertTrue(stdout.endswith(statistics(1, 4, 2)), stdout)
        after_nf3 = position_key("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -")
        self.assertEqual(self.entries()[after_nf3], (0, 0, 2))

    def test_an_illegal_move_ends_the_compilation_after_its_game(self):
        pgn = game("1. e4 e5") + game("1. d4 d5 2. Ke3") + game("1. c4")
        stdout, _ = self.compile(pgn)
        self.assertIn("Illegal move: Ke3\n", stdout)
        self.assertTrue(stdout.endswith(statistics(1, 4, 0)), stdout)
        # The positions of the broken game before its illegal move stay.
        self.assertEqual(set(self.entries()), {E4, E5, D4, D5})

    def test_a_last_game_without_a_result_is_booked_but_not_counted(self):
        stdout, _ = self.compile(game("1. d4 d5") + game("1. e4 e5", token=" ").rstrip())
        self.assertTrue(stdout.endswith(statistics(1, 4, 0)), stdout)
        self.assertEqual(set(self.entries()), {D4, D5, E4, E5})

    def test_a_game_from_a_fen_position(self):
        # Booked from the given position; its first move is the first half-move played.
        pgn = '[FEN "%s 0 1"]\n' % AFTER_E4 + game("1... e5 " + LONG_GAME[9:], result="0-1")
        stdout, _ = self.compile(pgn)
        self.assertTrue(stdout.endswith(statistics(1, 21, 0)), stdout)
        self.assertEqual(self.entries()[E5], (1, 0, 0))

    def test_a_file_without_games(self):
        write_book(self.dir, book_bytes([(E4, 3, 2, 1)]))
        before = read_book(self.dir)
        stdout, _ = self.compile("\n\n")
        self.assertTrue(stdout.endswith(statistics(0, 0, 0)), stdout)
        self.assertEqual(read_book(self.dir), before)

    def test_the_new_book_is_played_from(self):
        stdout, _ = self.compile(game("1. d4 d5"), "bk", "book add games.pgn", "bk")
        self.assertIn(" In this position, there is one book move:\n d4(100/1/0/0) ", stdout)
        self.assertIn(" d4(100/2/0/0) ", stdout)  # read afresh after the second compilation


class BooksLeftAlone(BookFolder):
    def test_wrong_magic(self):
        data = b"\x42\x23\x08\x15\x00" + book_bytes([(E4, 1, 0, 0)])[5:]
        write_book(self.dir, data)
        stdout, stderr = self.compile(game("1. e4 e5"))
        self.assertEqual(stdout, "Opened existing book!\n")
        self.assertEqual(stderr, "File book.dat does not conform to the current format.\n"
                                 "Consider rebuilding your book.\n")
        self.assertEqual(read_book(self.dir), data)

    def test_more_positions_than_the_table_holds(self):
        # 2^20 + 1 different keys, and a count that says 1.
        keys = range(0x10000000001, 0x10000000001 + (1 << 20) * 0x9E37 + 1, 0x9E37)
        data = MAGIC + struct.pack(">I", 1) + b"".join(struct.pack(">HHHQ", 1, 0, 0, k)
                                                      for k in keys)
        write_book(self.dir, data)
        stdout, stderr = self.compile(game("1. e4 e5"))
        self.assertEqual(stderr, "File book.dat is damaged.\n")
        self.assertNotIn("Games compiled", stdout)
        self.assertEqual(read_book(self.dir), data)

    def test_joined_books_compile(self):
        joined = book_bytes([(D4, 1, 0, 0)]) + book_bytes([(D5, 1, 0, 0)])
        write_book(self.dir, joined)
        stdout, stderr = self.compile(game("1. e4 e5"))
        self.assertTrue(stdout.endswith(statistics(1, 2, 0)), stdout)
        self.assertIn(D4, self.entries())

    def test_a_failed_write_keeps_the_old_book(self):
        old = book_bytes([(0x1000 + i, 1, 0, 0) for i in range(100)])
        write_book(self.dir, old)
        with open(os.path.join(self.dir, "games.pgn"), "w") as f:
            f.write(game("1. e4 e5"))

        def small_disk():
            # Writes past 1000 bytes fail, as on a full disk.
            resource.setrlimit(resource.RLIMIT_FSIZE, (1000, resource.RLIM_INFINITY))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        done = subprocess.run([binary_path()], input=b"book add games.pgn\nquit\n",
                              cwd=self.dir, capture_output=True, timeout=60,
                              preexec_fn=small_disk)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"Error writing opening book during BookBuilderClose: File too large\n",
                      done.stderr)
        self.assertIn(b"Games compiled: 1\n", done.stdout)  # the statistics all the same
        self.assertEqual(read_book(self.dir), old)
        self.assertEqual(sorted(os.listdir(self.dir)), ["book.dat", "book.dat.lock", "games.pgn"])


if __name__ == "__main__":
    main()
