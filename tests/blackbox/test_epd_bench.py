"""The "test" diagnostics: move lists, evaluations and timed runs over EPD files."""

import os
import re

from epd_fixtures import FixtureTest, best_move_line, diagram, write_files
from tarvix_driver import main

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R"
PROMOTION = "4k3/P7/8/8/8/8/8/4K3"       # a8=Q, N, R, B and five king moves
IN_CHECK = "4k3/8/8/8/8/8/4r3/4K3"       # Kxe2, Kd1, Kf1: Kd2 and Kf2 stay attacked
LONE_PAWN = "4k3/8/8/4P3/8/8/8/4K3"      # e6 and five king moves; d6 is no en-passant square

# The listings read TEST/GMG1.epd and the timed runs ../test/wac.epd, both relative to the
# working directory, so the program runs in work/ below the fixture directory.
MOVE_LIST_FILE = (
    START + ' w KQkq - id "start";\n'
    + KIWIPETE + ' w KQkq - bm Qxf6; id "kiwipete";\n'
    + "not a position\n"
    + PROMOTION + ' w - - id "promote";\n'
    + IN_CHECK + ' w - - id "check";\n'
    + LONE_PAWN + ' w - d6 id "bogus";')
OPENING = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR"
PROMOTIONS = "1r2k3/P7/8/8/8/8/8/R3K3"
# Pseudo-legal captures per repetition: exd5, dxe4, and a8 or b8 with four pieces each;
# every position has men of both sides, so every evaluation is a full one.
EVAL_POSITIONS = [("w1", OPENING, "w", "KQkq"), ("b1", OPENING, "b", "KQkq"),
                  ("p8", PROMOTIONS, "w", "")]
EVAL_FILE = "".join('%s %s %s - id "%s";\n' % (placement, side, rights or "-", epd_id)
                    for epd_id, placement, side, rights in EVAL_POSITIONS)


class TestCommand(FixtureTest):
    def setUp(self):
        super().setUp()
        self.work = os.path.join(self.dir, "work")
        os.makedirs(self.work)

    def with_fixtures(self):
        write_files(self.work, {"TEST/GMG1.epd": MOVE_LIST_FILE})
        write_files(self.dir, {"test/wac.epd": EVAL_FILE})

    def replies(self, *lines):
        return super().replies(*lines, cwd=self.work, timeout=120)

    def test_listings_count_legal_moves(self):
        self.with_fixtures()
        movelist, capture = self.replies("test movelist", "test capture")
        for output, counts in ((movelist, [20, 48, 9, 3, 6]), (capture, [0, 8, 4, 1, 0])):
            blocks = re.findall(r'\n"(\w+)" : Best move = [^\n]*\n(.*?)No\. of moves generated'
                                r' = (\d+)\n\n', output, re.S)
            self.assertEqual([(b[0], int(b[2])) for b in blocks],
                             list(zip(["start", "kiwipete", "promote", "check", "bogus"],
                                      counts)))
            for (_, body, count), board in zip(blocks, [
                    diagram(START, "w", "KQkq"), diagram(KIWIPETE, "w", "KQkq"),
                    diagram(PROMOTION, "w"), diagram(IN_CHECK, "w"), diagram(LONE_PAWN, "w")]):
                self.assertTrue(body.startswith(board), body)
                # Each move is listed once, with its exchange value, five to a line.
                entries = re.findall(r"\S+ +-?\d+\t", body[len(board):])
                self.assertEqual(len(entries), int(count))
        self.assertIn("Kxe2", capture)
        self.assertIn("a8=Q", capture)

    def test_evaluation_listing(self):
        self.with_fixtures()
        output, = self.replies("test eval")
        expected = ""
        for epd_id, placement, side, rights in EVAL_POSITIONS:
            expected += re.escape(best_move_line('"%s"' % epd_id) + diagram(placement, side, rights))
            expected += ("W" if side == "w" else "B") + r" : score = -?\d+\n\n"
        self.assertRegex(output, "^" + expected + "$")

    def test_timed_runs_count_exactly(self):
        self.with_fixtures()
        captures, evaluations = self.replies("test capturespeed", "test evalspeed")
        ids = "".join(re.escape(best_move_line('"%s"' % p[0])) + r"Time = \d+\.\d{6}\n"
                      for p in EVAL_POSITIONS)
        totals = r"Time taken = \d+\.\d{6}\n(Rate = \d+\.\d{6}\n)?$"
        self.assertRegex(captures, "^" + ids + r"No\. of moves generated = 2000000\n" + totals)
        self.assertRegex(evaluations, "^" + ids + r"No\. of positions evaluated = 90000\n" + totals)

    def test_move_generation_speed_on_the_current_position(self):
        output, = self.replies("test movegenspeed")
        self.assertRegex(output, r"^Time = \d+\.\d{6}\nNo\. of moves generated = 40000000\n"
                                 r"Time taken = \d+\.\d{6} secs\n(Rate = \d+\.\d{6} moves/sec\.\n)?$")

    def test_missing_files(self):
        outputs = self.replies("test movelist", "test capture", "test eval", "test capturespeed",
                               "test evalspeed")
        self.assertEqual(outputs, [
            "Error opening file TEST/GMG1.epd\n", "Error opening file TEST/GMG1.epd\n",
            "Error opening file ../test/wac.epd\n",
            "Error opening file ../test/wac.epd\nNo. of moves generated = 0\n"
            "Time taken = 0.000000\n",
            "Error opening file ../test/wac.epd\nNo. of positions evaluated = 0\n"
            "Time taken = 0.000000\n"])

    def test_other_words_do_nothing(self):
        self.assertEqual(self.replies("test", "test moves", "test movelistx", "test Eval"),
                         ["", "", "", ""])

    def test_board_is_left_at_the_last_position(self):
        self.with_fixtures()
        self.replies("test eval", "epdsave out.epd")
        with open(os.path.join(self.work, "out.epd")) as saved:
            self.assertEqual(saved.read(), PROMOTIONS + " w - - bm 1; id 1;\n")


if __name__ == "__main__":
    main()
