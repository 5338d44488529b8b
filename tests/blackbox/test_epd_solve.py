"""EPD test suites: "solve"/"solveepd" search each position and score the answers."""

import re

from epd_fixtures import FixtureTest, write_files
from tarvix_driver import Tarvix, main

BACK_RANK = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -"      # Ra8# mates at once
ROOK_MATE_IN_TWO = "7k/8/5K2/8/8/8/8/R7 w - -"      # Kf7 or Kg6, then the rook mates
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - -"            # Black has no move and is not in check

SUITE = "\n".join([
    BACK_RANK + ' bm Ra8#; id "mate1";',
    BACK_RANK + ' bm Ra8; id "no-sign";',           # the engine writes Ra8#
    ROOK_MATE_IN_TWO + ' bm Kf7 Kg6; id "mate2";',  # either answer is right
    ROOK_MATE_IN_TWO + ' bm Kf7+ Kg6+; id "signs";',  # a sign the engine's SAN lacks
    BACK_RANK + ' bm Rb1; id "wrong";',
    # No move to judge: the SAN of the position before must not count.
    STALEMATE + ' bm Kf7 Kg6 Ra8#; id "stalemate";',
    "garbage line",
    BACK_RANK + ' id "nobest";',
    # d6 is no en-passant square: no pawn stepped past it.
    '4k3/8/8/4P3/8/8/8/4K3 w - d6 bm exd6; id "bogus-ep";',
]) + "\n"

RESULT = re.compile(r"^(.*) : (Correct|Incorrect):  (.*)\nCorrect=(\d+) Total=(\d+)$", re.M)


class Solve(FixtureTest):
    files = {"suite.epd": SUITE}

    def solve(self, *lines, args=("-x",)):
        """What the program prints for lines after "st 1"."""
        return self.replies("st 1", *lines, args=args, timeout=120)[-1]

    def results(self, output):
        return [(m.group(1), m.group(2), m.group(3), int(m.group(4)), int(m.group(5)))
                for m in RESULT.finditer(output)]

    def test_scores_every_position(self):
        output = self.solve("solve suite.epd")
        results = self.results(output)
        self.assertEqual([r[:2] for r in results], [
            ('"mate1"', "Correct"), ('"no-sign"', "Incorrect"), ('"mate2"', "Correct"),
            ('"signs"', "Correct"), ('"wrong"', "Incorrect"), ('"stalemate"', "Incorrect"),
            ('"nobest"', "Incorrect"), ('"bogus-ep"', "Incorrect")])
        self.assertEqual([r[3:] for r in results],
                         [(1, 1), (1, 2), (2, 3), (3, 4), (3, 5), (3, 6), (3, 7), (3, 8)])
        answers = [r[2] for r in results]
        self.assertEqual(answers[0], "Ra8# Ra8#")
        self.assertEqual(answers[1], "Ra8# Ra8")
        self.assertIn(answers[2], ("Kf7 Kf7 Kg6", "Kg6 Kf7 Kg6"))
        self.assertEqual(answers[4], "Ra8# Rb1")
        self.assertEqual(answers[5], " Kf7 Kg6 Ra8#")  # no SAN at all
        self.assertEqual(answers[6], "Ra8# ")
        self.assertIn("1/2-1/2 {stalemate}\n", output)
        self.assertNotIn("exd6 exd6", answers[7])
        self.assertRegex(output, r"Correct=3 Total=8\n\nTotal nodes = [1-9]\d*\n$")
        # Each position is announced with its id and best moves before it is searched.
        self.assertIn('\n"mate2" : Best move = Kf7 Kg6\n', output)

    def test_console_mode_and_the_other_keyword(self):
        output = self.solve("solveepd suite.epd", args=())
        self.assertEqual([r[1] for r in self.results(output)],
                         ["Correct", "Incorrect", "Correct", "Correct", "Incorrect", "Incorrect",
                          "Incorrect", "Incorrect"])
        self.assertIn("\nMy move is : Ra8#\n", output)

    def test_missing_file(self):
        self.assertEqual(self.solve("solve missing.epd"),
                         "Error opening file missing.epd\n\nTotal nodes = 0\n")

    def test_positions_not_searched_add_no_nodes(self):
        # A fixed depth makes the search of the first position repeatable; the position
        # with two white kings is refused without a search and must not count the nodes
        # of the search before it again.
        quiet = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - id "q";\n'
        write_files(self.dir, {"one.epd": quiet,
                               "two.epd": quiet + '4k3/8/8/8/8/8/8/KK6 w - - id "kings";\n'})
        outputs = self.replies("st 60", "sd 3", "solve one.epd", "solve two.epd", timeout=120)
        totals = [re.search(r"\nTotal nodes = (\d+)\n$", output) for output in outputs[2:]]
        self.assertTrue(all(totals), outputs[2:])
        self.assertIn("Error (illegal position): no search\n", outputs[3])
        self.assertGreater(int(totals[0].group(1)), 0)
        self.assertEqual(totals[1].group(1), totals[0].group(1))

    def test_solve_continues_an_open_stream(self):
        output = self.solve("epdload suite.epd 5", "solve other-name.epd")
        self.assertEqual([r[0] for r in self.results(output)],
                         ['"stalemate"', '"nobest"', '"bogus-ep"'])

    def test_next_command_survives_a_solve_in_engine_mode(self):
        # A quiet position searched for its whole second: the command sent during the solve
        # must be answered once it is over, exactly once.
        write_files(self.dir, {"quiet.epd":
            'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; id "q";\n'})
        with Tarvix("-x", cwd=self.dir) as engine:
            engine.expect_banner()
            engine.send("st 1", "solve quiet.epd", "ping 7", "ping 8")
            engine.expect("Total nodes = ", timeout=60)
            engine.expect("pong 7\n")
            engine.expect("pong 8\n")
            self.assertNotIn("pong", engine.sync().replace("pong sync", ""))
            self.assertEqual(engine.finish(), 0)


if __name__ == "__main__":
    main()
