"""EPD positions in and out: "epd", "epdsave"/"save" and "epdload"/"load" with "next"."""

import os
import time
import unittest

from epd_fixtures import FixtureTest, best_move_line, diagram, write_files
from tarvix_driver import Tarvix, binary_path, main

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
CORNERS = "r3k2r/8/8/8/8/8/8/R3K2R"
KINGS = "4k3/8/8/8/8/8/8/4K3"


class EpdText(unittest.TestCase):
    def test_texts_against_diagram_and_best_move_line(self):
        # (text, expected diagram, id, best moves)
        cases = [
            (START + " w KQkq - 0 1", diagram(START, "w", "KQkq"), "", ""),
            (CORNERS + ' b kq - bm O-O; id "castle";', diagram(CORNERS, "b", "kq"),
             '"castle"', "O-O"),
            # Castling letters whose king or rook is not at home grant nothing.
            ("4k2r/8/8/8/8/8/8/4K3 w KQkq - id x;",
             diagram("4k2r/8/8/8/8/8/8/4K3", "w", "k"), "x", ""),
            ("r3k3/8/8/8/8/8/8/R3K3 w qkQK -", diagram("r3k3/8/8/8/8/8/8/R3K3", "w", "Qq"), "",
             ""),
            # A real en-passant square is kept, one no double step can have left is not.
            ("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm dxe3;",
             diagram("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"), "",
             "dxe3"),
            (KINGS + " w - e6 bm Kd2;", diagram(KINGS, "w"), "", "Kd2"),
            # The clocks of a FEN are ignored; several best moves; an id with no blank.
            ("8/8/8/4k3/8/8/8/4K3 b - - 12 40", diagram("8/8/8/4k3/8/8/8/4K3", "b"), "", ""),
            ('6k1/8/8/8/8/8/8/R5K1 w - - bm Ra8# Rb8; id"two";',
             diagram("6k1/8/8/8/8/8/8/R5K1", "w"), '"two"', "Ra8# Rb8"),
            # Characters that name no man count as one empty square each.
            ("4k3/8/8/8/8/8/8/4K2x w - -", diagram(KINGS, "w"), "", ""),
            # A trailing "/" after the first rank is accepted.
            (KINGS + "/ b - -", diagram(KINGS, "b"), "", ""),
        ]
        with Tarvix("-x") as engine:
            engine.expect_banner()
            for text, board, epd_id, best in cases:
                with self.subTest(text=text):
                    engine.send("epd " + text)
                    self.assertEqual(engine.sync(), board + best_move_line(epd_id, best))
            self.assertEqual(engine.finish(), 0)

    def test_malformed_texts_keep_what_was_read(self):
        # Each is preceded by a text without operations, so the best-move line is empty.
        cases = [
            (KINGS, diagram(KINGS, "w")),  # no side to move
            (KINGS + " b", diagram(KINGS, "b")),  # no castling field
            (KINGS + " x - -", diagram(KINGS, "w")),
            (KINGS + " w KX -", diagram(KINGS, "w")),
            (KINGS + " w - e4", diagram(KINGS, "w")),
            # Nine files in a rank: the ranks before it stand, the rest stay empty.
            ("4k3/8/8/9/8/8/8/4K3 w - -", diagram("4k3/8/8/8/8/8/8/8", "w")),
            ("4k3/8/8/44K/8/8/8/8 w - -", diagram("4k3/8/8/8/8/8/8/8", "w")),
            (KINGS + "/8 w - -", diagram(KINGS, "w")),  # a ninth rank
        ]
        with Tarvix("-x") as engine:
            engine.expect_banner()
            for text, board in cases:
                with self.subTest(text=text):
                    engine.send("epd 8/8/8/8/8/8/8/8 w - -", "epd " + text)
                    output = engine.sync()
                    first = diagram("8/8/8/8/8/8/8/8", "w") + best_move_line()
                    self.assertEqual(output, first + board + best_move_line())
            self.assertEqual(engine.finish(), 0)


class EpdSave(FixtureTest):
    def saved_lines(self, lines):
        """What the lines print, and what they leave in "out.epd" (None: no file)."""
        replies = "".join(self.replies(*lines))
        path = os.path.join(self.dir, "out.epd")
        if not os.path.exists(path):
            return replies, None
        with open(path) as saved:
            return replies, saved.read()

    def test_exact_lines(self):
        cases = [
            (START + " w KQkq - 0 1",
             START + " w KQkq - bm 1; id 1;\n"),
            ("rnbqkbnr/ppp1pppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQ d3",
             "rnbqkbnr/ppp1pppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQ d3 bm 1; id 1;\n"),
            (CORNERS + ' b kq - bm O-O; id "castle";', CORNERS + " b kq - bm 1; id 1;\n"),
            ("1n2k1n1/8/8/8/8/8/8/R3K3 w Q -", "1n2k1n1/8/8/8/8/8/8/R3K3 w Q - bm 1; id 1;\n"),
            ("7k/P6p/8/8/8/8/8/K7 w - -", "7k/P6p/8/8/8/8/8/K7 w - - bm 1; id 1;\n"),
        ]
        lines = []
        for text, _ in cases:
            lines += ["epd " + text, "epdsave out.epd"]
        replies, saved = self.saved_lines(lines)
        self.assertEqual(saved.splitlines(keepends=True), [line for _, line in cases])

    def test_save_appends_and_takes_the_first_word(self):
        replies, saved = self.saved_lines([
            "epd " + KINGS + " w - -", "save out.epd", "epdsave   out.epd  more words",
            "epd " + KINGS + " b - -", "epdsave out.epd"])
        self.assertEqual(saved, KINGS + " w - - bm 1; id 1;\n" + KINGS + " w - - bm 1; id 1;\n"
                         + KINGS + " b - - bm 1; id 1;\n")

    def test_save_after_moves(self):
        replies, saved = self.saved_lines(["force", "e2e4", "epdsave out.epd"])
        self.assertEqual(saved, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"
                                " bm 1; id 1;\n")

    def test_save_after_a_last_line_without_line_feed(self):
        # Other tools often leave the last line open: the new position gets a line of its own.
        write_files(self.dir, {"out.epd": KINGS + ' b - - bm Kd7; id "old";'})
        replies, saved = self.saved_lines(["epd " + START + " w KQkq -", "epdsave out.epd"])
        self.assertEqual(saved, KINGS + ' b - - bm Kd7; id "old";\n'
                                + START + " w KQkq - bm 1; id 1;\n")
        self.assertEqual(self.replies("epdload out.epd 1", "epdload out.epd 2"),
                         [best_move_line('"old"', "Kd7") + diagram(KINGS, "b"),
                          best_move_line("1", "1") + diagram(START, "w", "KQkq")])

    def test_missing_name(self):
        replies, saved = self.saved_lines(["epdsave", "save   ", "epdsave no-dir/out.epd"])
        self.assertEqual(replies, "Invalid filename.\nInvalid filename.\n")
        self.assertIsNone(saved)


SUITE = (
    "# a comment line is no position\n"
    '6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id "pos1";\n'
    "garbage\n"
    '4k3/8/8/8/8/8/8/KK6 w - - id "twokings";\n'
    'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - bm Nf6; id "pos3";')
POS1 = best_move_line('"pos1"', "Ra8#") + diagram("6k1/5ppp/8/8/8/8/5PPP/R5K1", "w")
TWO_KINGS = best_move_line('"twokings"') + diagram("4k3/8/8/8/8/8/8/KK6", "w")
POS3_BOARD = diagram("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R", "b", "KQkq")
POS3 = best_move_line('"pos3"', "Nf6") + POS3_BOARD
WRONG = "Board is wrong!\n"
EXCEEDED = "File position exceeded\n"


class EpdLoad(FixtureTest):
    files = {"suite.epd": SUITE}

    def test_walk_through_the_file(self):
        self.assertEqual(self.replies(
            "epdload suite.epd", "epdload next", "load next", "epdload next", "epdload next"),
            [POS1, TWO_KINGS + WRONG, POS3,
             # The end of the file: nothing read, the board drawn as it stands.
             POS3_BOARD,
             # No stream is open any more, so "next" is taken for a file name.
             "Error opening file next\n" + POS3_BOARD])

    def test_position_numbers(self):
        self.assertEqual(self.replies(
            "epdload suite.epd 3", "epdload suite.epd 2", "load suite.epd 1", "epdload next",
            "epdload suite.epd x", "epdload suite.epd 4", "epdload suite.epd 5",
            "epdload suite.epd 0", "epdload suite.epd -2"),
            # Past the last position: read nothing when the skips fit, else give up.
            [POS3, TWO_KINGS + WRONG, POS1, TWO_KINGS + WRONG, POS1, POS3_BOARD, EXCEEDED,
             EXCEEDED, EXCEEDED])

    def test_missing_file_is_reported_once(self):
        start = diagram(START, "w", "KQkq")
        self.assertEqual(self.replies("epdload missing.epd", "epdload missing.epd 2", "load"),
                         ["Error opening file missing.epd\n" + start,
                          "Error opening file missing.epd\n" + EXCEEDED,
                          "Error opening file \n" + start])

    def test_running_past_the_end_starts_a_new_game_record(self):
        # The skipped positions replace the board, so the old moves must be forgotten.
        with Tarvix("-x", cwd=self.dir) as engine:
            engine.expect_banner()
            engine.send("force", "e2e4", "e7e5", "show game")
            self.assertIn("  1.  e4      e5", engine.sync())
            engine.send("epdload suite.epd 9", "show game", "epdsave out.epd")
            self.assertEqual(engine.sync(), EXCEEDED)
            self.assertEqual(engine.finish(), 0)
        with open(os.path.join(self.dir, "out.epd")) as saved:
            self.assertEqual(saved.read(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"
                                           " b KQkq - bm 1; id 1;\n")

    def test_long_lines_and_line_ends(self):
        # A line longer than the reader's buffer is one position; its tail is not another.
        tail = 'k7/8/8/8/8/8/8/K7 w - - id "tail";'
        write_files(self.dir, {"long.epd": (
            KINGS + ' w - - id "long"; c0 "' + "c" * 120 + '"; ' + tail + "\n"
            + KINGS + ' b - - id "crlf"; bm Kd7\r\n')})
        self.assertEqual(self.replies("epdload long.epd", "epdload next", "epdload next"),
                         [best_move_line('"long"') + diagram(KINGS, "w"),
                          best_move_line('"crlf"', "Kd7") + diagram(KINGS, "b"),
                          diagram(KINGS, "b")])


def limited(binary, kilobytes, *args):
    """Arguments of /bin/sh that start binary under a virtual memory limit (ulimit -v),
    except in a sanitizer build, whose shadow memory no such limit allows."""
    with open(binary, "rb") as program:
        sanitized = b"__asan_init" in program.read()
    limit = "" if sanitized else "ulimit -v %d && " % kilobytes
    return ("-c", limit + 'exec "$0" "$@"', binary) + args


class EpdLongLines(FixtureTest):
    """A line far longer than any position is read in bounded memory, skipped as malformed
    and counted as one position."""

    MEMORY_LIMIT_KB = 48 * 1024
    LONG_LINE_BYTES = 64 * 1024 * 1024  # more than the whole memory limit

    def start(self):
        return Tarvix(*limited(binary_path(), self.MEMORY_LIMIT_KB, "-x"), binary="/bin/sh",
                      cwd=self.dir)

    def test_long_line_between_two_good_ones(self):
        with open(os.path.join(self.dir, "long.epd"), "w") as out:
            out.write(KINGS + ' w - - id "one";\n')
            out.write(KINGS + ' w - - id "long"; c0 "')
            chunk = "c" * (1 << 20)
            for _ in range(self.LONG_LINE_BYTES // len(chunk)):
                out.write(chunk)
            out.write('";\n' + KINGS + ' b - - id "three";\n')
        one = best_move_line('"one"') + diagram(KINGS, "w")
        three = best_move_line('"three"') + diagram(KINGS, "b")
        with self.start() as engine:
            engine.expect_banner()
            engine.send("sd 1", "solve long.epd")
            self.assertRegex(engine.sync(timeout=120), r"Correct=0 Total=2\n\nTotal nodes")
            for line, expected in [("epdload long.epd 3", three), ("epdload long.epd", one),
                                   ("epdload next", three), ("epdload long.epd 2", three)]:
                with self.subTest(line=line):
                    engine.send(line)
                    self.assertEqual(engine.sync(timeout=120), expected)
            self.assertEqual(engine.finish(), 0)
            self.assertEqual(engine.errors, "")

    def test_endless_line_keeps_within_the_limit(self):
        # /dev/zero is one line that never ends: reading it must not grow without bound.
        with self.start() as engine:
            engine.expect_banner()
            engine.send("epdload /dev/zero")
            time.sleep(3)
            self.assertIsNone(engine.process.poll(), engine.errors)
            self.assertEqual(engine.errors, "")


if __name__ == "__main__":
    main()
