"""The engine's own move: mates, stalemates and draws announced, thinking lines in both
formats, a fixed-depth search that repeats exactly, and searches that run deep."""

import re
import unittest

from tarvix_driver import Tarvix, after_banner, main, run_script

BACK_RANK_MATE = "setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -"
MIDDLEGAME = "setboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8"

# xboard thinking line: depth, score, centiseconds, nodes, then the variation.
XBOARD_LINE = re.compile(r"^(\d+) (-?\d+) (\d+) (\d+)  (\S.*)$", re.M)
# Console thinking line: "\r%2d%c%7.2f%7d%10ld\t" or its mate forms, then the variation.
CONSOLE_LINE = re.compile(
    r"\r(?P<depth>[ \d]\d)(?P<mark>[.&+-])(?P<time>[ \d]{3}\d\.\d\d)"
    r"(?P<score>[ \d-]{6}\d|  Mat\d\d| -Mat\d\d)(?P<nodes>[ \d]{9}\d)\t(?P<pv>[^\r\n]*)\n")


def engine_session(*lines):
    """Runs lines in xboard mode after "xboard", "easy"; gives stdout after the banner."""
    stdout, status = run_script(["xboard", "easy"] + list(lines), args=["-x"])
    assert status == 0, (stdout, status)
    return after_banner(stdout)


class GameEnd(unittest.TestCase):
    def test_mate_in_one_is_played_and_announced(self):
        output = engine_session("post", BACK_RANK_MATE, "sd 3", "go")
        self.assertRegex(output, r"^1 9999 \d+ \d+  Ra8#\n"
                                 r"move a1a8\n1-0 \{computer wins as white\}\n$")

    def test_mated_and_stalemated_engine_plays_no_move(self):
        cases = [
            ("setboard R5k1/5ppp/8/8/8/8/8/6K1 b - -", "1-0 {computer loses as black}\n"),
            ("setboard 6k1/8/8/8/8/8/5PPP/r5K1 w - -", "0-1 {computer loses as white}\n"),
            ("setboard 7k/5Q2/6K1/8/8/8/8/8 b - -", "1/2-1/2 {stalemate}\n"),
        ]
        for setboard, result in cases:
            with self.subTest(setboard=setboard):
                self.assertEqual(engine_session("post", setboard, "go", "ping 1"),
                                 result + "pong 1\n")

    def test_engine_mating_as_black(self):
        output = engine_session("setboard r5k1/8/8/8/8/8/5PPP/6K1 b - -", "sd 2", "go")
        self.assertEqual(output, "move a8a1\n0-1 {computer wins as black}\n")


    def test_engine_refuses_to_search_a_position_without_legal_kings(self):
        cases = [
            "setboard 8/8/8/8/8/8/5PPP/R7 w - -",        # no kings at all
            "setboard 6k1/8/8/8/8/8/5PPP/R7 w - -",      # White has no king
            "setboard 6kk/8/8/8/8/8/5PPP/R5K1 w - -",    # Black has two
            "setboard 6k1/8/8/8/8/8/8/R5RK w - -",        # White to move can take the king
            "setboard rnbqkbnr/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/RNBQKBNR"
            " w - -",                                     # 32 men a side
        ]
        for setboard in cases:
            with self.subTest(setboard=setboard):
                self.assertEqual(engine_session(setboard, "go", "ping 1"),
                                 "Error (illegal position): no search\npong 1\n")
        # A legal position set up afterwards is searched as usual.
        output = engine_session(cases[0], "go", BACK_RANK_MATE, "sd 2", "go")
        self.assertTrue(output.endswith("move a1a8\n1-0 {computer wins as white}\n"), output)

    def test_engine_does_not_move_into_a_full_game_record(self):
        shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"] * 118
        output = engine_session("force", *shuffle[:470], "go", "ping 1")
        self.assertEqual(output, "Error (game record full)\npong 1\n")


class Draws(unittest.TestCase):
    # Black's king has one legal move, between a8 and a7: it is played at once, with no
    # thinking line, whatever White's rook does.
    SHUTTLE = "setboard k7/2K5/8/1P6/8/8/8/7R b - -"

    def test_threefold_repetition(self):
        rook = ["h1h2", "h2h1"] * 2
        output = engine_session("post", self.SHUTTLE, "go", *rook)
        self.assertEqual(output, "move a8a7\nmove a7a8\nmove a8a7\nmove a7a8\nmove a8a7\n"
                                 "1/2-1/2 {Draw by 3-fold repetion}\n")

    def test_fifty_move_rule(self):
        # The rook walks the squares c1..h6 rank by rank and back, so that no position
        # stands three times, until more than 100 plies have passed without a capture or a
        # pawn move.
        walk = []
        for rank in range(1, 7):
            files = "hgfedc" if rank % 2 else "cdefgh"
            walk += ["%s%d" % (f, rank) for f in files]
        path = walk + walk[-2::-1]
        rook = ["%s%s" % (path[i], path[i + 1]) for i in range(51)]
        output = engine_session(self.SHUTTLE, "go", *rook)
        moves = output.split("\n")
        self.assertEqual(len([m for m in moves if m.startswith("move ")]), 52)
        self.assertTrue(output.endswith("move a7a8\n1/2-1/2 {Draw by 50 move rule}\n"), output)
        self.assertEqual(output.count("1/2-1/2"), 1)


class ThinkingLines(unittest.TestCase):
    def test_xboard_lines_one_per_iteration(self):
        output = engine_session("post", MIDDLEGAME, "sd 4", "go", "ping 1")
        lines = XBOARD_LINE.findall(output)
        self.assertEqual([int(depth) for depth, *_ in lines], [1, 2, 3, 4])
        self.assertRegex(output, r"\nmove [a-h][1-8][a-h][1-8]\npong 1\n$")
        self.assertNotIn("\r", output)
        for _depth, score, _time, nodes, pv in lines:
            self.assertLess(abs(int(score)), 9744)
            self.assertGreater(int(nodes), 0)
            self.assertRegex(pv, r"^[A-Za-z][\w+#=-]*( [A-Za-z][\w+#=-]*)*$")

    def test_console_lines_and_move(self):
        stdout, status = run_script(["easy", "post", MIDDLEGAME, "sd 3", "go", "quit"])
        self.assertEqual(status, 0)
        output = after_banner(stdout)
        self.assertIn("Thinking...\n", output)
        self.assertRegex(output, r"Root = -?\d+, Phase = \d+ Depth = 3\n"
                                 r"Ply   Time     Eval      Nodes   Principal-Variation\n")
        self.assertRegex(output, r"\r 1\.         [ \d]\d/[ \d]\d {6}[ \w+#=-]{4}    ")
        lines = list(CONSOLE_LINE.finditer(output))
        done = [int(m.group("depth")) for m in lines if m.group("mark") == "."]
        self.assertEqual(done, [1, 2, 3])
        for m in lines:
            if m.group("mark") == "&":
                self.assertGreater(int(m.group("depth")), 1)  # no new-best lines at depth 1
        self.assertRegex(output, r"\nTime = \d+\.\d Rate=\d+ Nodes=\[\d+/\d+/\d+\] GenCnt=\d+\n"
                                 r"Eval=\[\d+/\d+\] RptCnt=\d+ NullCut=\d+ FutlCut=\d+\n"
                                 r"Ext: Chk=\d+ Recap=\d+ Pawn=\d+ OneRep=\d+ Horz=\d+ Mate=\d+ "
                                 r"KThrt=\d+\nRed: LMR=\d+\n"
                                 r"Material=\[\d+/\d+ : \d+/\d+\] Lazy=\[-?\d+/-?\d+\] "
                                 r"MaxPosnScore=\[-?\d+/-?\d+\]\n"
                                 r"Hash: Success=\d+% Collision=\d+% Pawn=\d+%\n")
        self.assertRegex(output, r"\nMy move is : [A-Za-z][\w+#=-]*\n")

    def test_console_mate_form(self):
        stdout, _ = run_script(["post", BACK_RANK_MATE, "sd 3", "go", "quit"])
        output = after_banner(stdout)
        self.assertRegex(output, r"\r 1\.[ \d]{3}\d\.\d\d  Mat01[ \d]{9}\d\t Ra8#\n")
        self.assertIn("\nMy move is : Ra8#\n", output)
        self.assertIn("1-0 {computer wins as white}\n", output)

    def test_nopost_prints_no_thinking(self):
        output = engine_session("post", "nopost", MIDDLEGAME, "sd 3", "go", "ping 1")
        self.assertRegex(output, r"^move [a-h][1-8][a-h][1-8]\npong 1\n$")


class Commands(unittest.TestCase):
    def test_depth_is_confirmed_at_the_console_only(self):
        stdout, _ = run_script(["sd 3", "depth 7", "depth", "sd x", "quit"])
        self.assertEqual(after_banner(stdout),
                         "White (1) : Search to a depth of 3\n"
                         "White (1) : Search to a depth of 7\n"
                         "White (1) : Search to a depth of 0\n"
                         "White (1) : Search to a depth of 0\n"
                         "White (1) : ")
        self.assertEqual(engine_session("sd 3", "depth 4", "ping 1"), "pong 1\n")

    def test_force_records_and_go_moves_for_the_side_to_move(self):
        output = engine_session("sd 2", "force", "e2e4", "e7e5", "manual", "g1f3", "go",
                                "ping 1")
        self.assertRegex(output, r"^move [a-h][1-8][a-h][1-8]\npong 1\n$")
        # The engine now plays Black: a white move gets a reply.
        output = engine_session("sd 2", "force", "e2e4", "go", "d2d4", "ping 1")
        self.assertRegex(output, r"^move [a-h][1-8][a-h][1-8]\nmove [a-h][1-8][a-h][1-8]\n"
                                 r"pong 1\n$")

    def test_new_starts_over_with_the_engine_as_black(self):
        fresh = engine_session("sd 3", "go", "ping 1")
        # "new" also drops the depth limit, so it is given again.
        after_a_game = engine_session("sd 2", "e2e4", "force", "h2h3", "new", "sd 3", "go",
                                      "ping 1")
        self.assertRegex(after_a_game, r"^move [a-h][1-8][a-h][1-8]\n")
        self.assertTrue(after_a_game.endswith("\n" + fresh), (after_a_game, fresh))
        # After "new" the engine plays Black and answers White's move.
        # ("ping" waits for the move: a "new" that arrives during a search stops it.)
        self.assertRegex(engine_session("go", "ping 0", "new", "e2e4", "ping 1"),
                         r"^move [a-h][1-8][a-h][1-8]\npong 0\nmove [a-h][1-8][a-h][1-8]\n"
                         r"pong 1\n$")

    def test_fixed_time_per_move(self):
        output = engine_session("post", MIDDLEGAME, "st 1", "go", "ping 1")
        lines = XBOARD_LINE.findall(output)
        self.assertTrue(lines)
        self.assertLess(int(lines[-1][2]), 300)  # centiseconds: the search kept to its limit
        self.assertRegex(output, r"\nmove [a-h][1-8][a-h][1-8]\npong 1\n$")


class Reproducible(unittest.TestCase):
    @staticmethod
    def without_times(output):
        return XBOARD_LINE.sub(lambda m: "%s %s T %s  %s" % (m.group(1), m.group(2),
                                                             m.group(4), m.group(5)), output)

    def test_fixed_depth_repeats_exactly(self):
        script = ["post", "new", MIDDLEGAME, "sd 5", "go", "ping 1"]
        first = self.without_times(engine_session(*script))
        second = self.without_times(engine_session(*(script + script)))
        self.assertIn("move ", first)
        self.assertEqual(second, first + first)


class DeepSearches(unittest.TestCase):
    # Positions that drive lines deep: a pawn ending, many queens, promotions and checks.
    POSITIONS = [
        "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - -",
        "7k/2q5/1q1q4/8/2Q5/3Q1Q2/4Q3/K7 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/PPPk4/8/8/8/8/4Kppp/8 w - -",
        "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1",
        "6k1/5p1p/6p1/8/8/1q6/5PPP/3Q2K1 w - -",
    ]

    def test_time_bounded_searches_end_with_a_move(self):
        for fen in self.POSITIONS:
            with self.subTest(fen=fen), Tarvix("-x") as engine:
                engine.send("xboard", "easy", "post", "setboard " + fen, "st 2", "go")
                engine.expect(re.compile(r"^move [a-h][1-8][a-h][1-8][qrbn]?$", re.M), timeout=60)
                engine.sync()
                self.assertEqual(engine.finish(), 0)
                self.assertEqual(engine.errors, "")


if __name__ == "__main__":
    main()
