"""Clock and search settings: "level" in its forms and its confirmations, the budgets that
"level", "st", "time" and "otim" give the next search, "sd"/"depth", "nps", the switches
"hash" and "null", and the table sizes of "hashsize" and "memory"."""

import re
import unittest

from tarvix_driver import Tarvix, console_output, engine_output, main

# The console header of a search without a depth limit (shown with "post").
HEADER = re.compile(r"\nTime = (-?\d+\.\d\d), Max = (-?\d+\.\d\d), "
                    r"Left = (-?\d+\.\d\d), Moves = (-?\d+)\n")
XBOARD_LINE = re.compile(r"^(\d+) (-?\d+) (\d+) (\d+)  \S", re.M)
KNIGHT_SHUFFLE = ["g1f3", "g8f6", "f3g1", "f6g8"]


def budget(*lines):
    """The (soft, hard, clock left, moves to go) header of the last search that the lines
    start at the console. A node rate stands in for the clock, so searches are short."""
    output = console_output("easy", "post", "nps 2000", *lines)
    headers = HEADER.findall(output)
    assert headers, output
    return tuple(float(v) for v in headers[-1][:3]) + (int(headers[-1][3]),)


def shuffle(half_moves):
    return [KNIGHT_SHUFFLE[i % 4] for i in range(half_moves)]


class LevelConfirmations(unittest.TestCase):
    def test_each_form_at_the_console(self):
        cases = [
            ("level 40 5 0", "Time Control: 40 moves in 300.00 secs\n"
                             "Fischer increment of 0 seconds\n"),
            ("level 0 2 12", "TCMove = 35\nTime Control: 35 moves in 120.00 secs\n"
                             "Fischer increment of 12 seconds\n"),
            ("level 40 0:30 0", "Time Control: 40 moves in 30.00 secs\n"
                                "Fischer increment of 0 seconds\n"),
            ("level 40 1:30 2", "Time Control: 40 moves in 90.00 secs\n"
                                "Fischer increment of 2 seconds\n"),
            ("level 40 0 5", "Fischer increment of 5 seconds\n"),
            ("level -3 1 0", "TCMove = 35\nTime Control: 35 moves in 60.00 secs\n"
                             "Fischer increment of 0 seconds\n"),
            # Too few numbers: the fields read are applied (minutes still 0 here).
            ("level 40", "Error (incorrect number of parameters):level 40 40\n"
                         "Fischer increment of 0 seconds\n"),
            ("level", "Error (incorrect number of parameters):level \n"
                      "TCMove = 35\nFischer increment of 0 seconds\n"),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(console_output(line, "quit"), expected)

    def test_engine_protocol_prints_only_the_error(self):
        self.assertEqual(engine_output("level 40 5 0", "level 0 2 12", "level 40 0 5", "ping 1"),
                         "pong 1\n")
        self.assertEqual(engine_output("level 40", "ping 1"),
                         "Error (incorrect number of parameters):level 40 40\npong 1\n")

    def test_moves_to_go_count_the_moves_played(self):
        # The control repeats every MOVES moves; a level given late counts from the
        # control the game is in, never 0 or below.
        cases = [(0, "level 40 5 0", 40), (10, "level 40 5 0", 35), (11, "level 40 5 0", 35),
                 (80, "level 40 5 0", 40), (90, "level 40 5 0", 35),
                 (80, "level 0 5 0", 30), (80, "level 40 0 5", 40)]
        for half_moves, level, moves in cases:
            with self.subTest(half_moves=half_moves, level=level):
                found = budget("force", *shuffle(half_moves), level, "go")
                self.assertEqual(found[3], moves)
                self.assertGreaterEqual(found[0], 0)

    def test_undo_after_the_longest_control_keeps_a_count_of_moves(self):
        # "undo" gives the control a move back for every half-move it takes back.
        for moves in (["e2e4"], ["e2e4", "e7e5", "g1f3"]):
            with self.subTest(moves=moves):
                found = budget("force", *moves, "level 2147483647 5 0", *["undo"] * len(moves),
                               "go")
                self.assertGreater(found[3], 0)


class SearchBudgets(unittest.TestCase):
    def assertBudget(self, found, soft, hard, left, moves):
        self.assertAlmostEqual(found[0], soft, delta=0.011, msg=found)
        self.assertAlmostEqual(found[1], hard, delta=0.011, msg=found)
        self.assertAlmostEqual(found[2], left, delta=0.006, msg=found)
        self.assertEqual(found[3], moves, msg=found)

    def test_level_budgets_at_the_start(self):
        # The first searches of a game get half as much again: the book is near.
        near_book = 1.5
        cases = [
            # 298 s over 40 moves with 5% kept back; the hard limit is four times that.
            (["level 40 5 0"], 298 / 40 * 0.95 * near_book, 298 / 40 * 0.95 * near_book * 4,
             300, 40),
            # A whole-game clock with an increment above the share: the increment.
            (["level 0 2 12"], 12, 48, 120, 35),
            (["level 40 0:30 0"], 28 / 40 * 0.95 * near_book, 28 / 40 * 0.95 * near_book * 4,
             30, 40),
            # Increment only: the clock the interface gave stands.
            (["otim 6000", "level 40 0 5"], 5, 20, 60, 40),
            # The hard limit never takes more than 70% of the clock, nor the soft one.
            (["level 1 0:10 0"], 8 * 0.95 * near_book, 7, 10, 1),
        ]
        for lines, soft, hard, left, moves in cases:
            with self.subTest(lines=lines):
                self.assertBudget(budget(*lines, "go"), min(soft, hard), hard, left, moves)

    def test_st_gives_both_limits(self):
        for seconds, limit in [(1, 0.9), (5, 4.5), (6, 5.5), (10, 9.5)]:
            with self.subTest(seconds=seconds):
                soft, hard, _, _ = budget("st %d" % seconds, "go")
                self.assertAlmostEqual(soft, limit, delta=0.006)
                self.assertAlmostEqual(hard, limit, delta=0.006)

    def test_st_replaces_a_level_and_level_replaces_st(self):
        self.assertAlmostEqual(budget("level 40 5 0", "st 6", "go")[1], 5.5, delta=0.006)
        self.assertAlmostEqual(budget("st 6", "level 40 0:30 0", "go")[2], 30, delta=0.006)

    def test_time_and_otim_set_the_clocks_before_the_opponents_move(self):
        # White to move: "time" is Black's clock (the engine's, once White has moved),
        # "otim" White's.
        self.assertAlmostEqual(budget("level 40 5 0", "time 750", "otim 1234", "e2e4")[2],
                               7.5, delta=0.006)
        self.assertAlmostEqual(budget("level 40 5 0", "time 750", "otim 1234", "go")[2],
                               12.34, delta=0.006)

    def test_undo_gives_the_engine_its_time_and_move_back(self):
        before = budget("level 40 5 0", "e2e4")
        after = budget("level 40 5 0", "e2e4", "undo", "go")
        self.assertEqual(after[2:], before[2:])
        # A typed move gives no engine time back, whatever the record held before.
        retyped = budget("level 40 5 0", "e2e4", "undo", "force", "e7e5", "undo", "go")
        self.assertEqual(retyped[2:], before[2:])


class DepthAndNodeRate(unittest.TestCase):
    def test_sd_and_depth_fix_the_iterations(self):
        for word in ("sd", "depth"):
            with self.subTest(word=word):
                output = engine_output("easy", "post", "%s 3" % word, "go")
                depths = [int(m.group(1)) for m in XBOARD_LINE.finditer(output)]
                self.assertEqual(depths, [1, 2, 3])
                self.assertRegex(output, r"\nmove \S+\n$")

    def test_depth_confirmation_at_the_console(self):
        output = console_output("easy", "post", "sd 2", "go", "depth", "quit")
        self.assertTrue(output.startswith("Search to a depth of 2\n"), output)
        self.assertIn("Depth = 2\n", output)
        self.assertTrue(output.endswith("Search to a depth of 0\n"), output)

    def test_depth_that_no_iteration_reaches_is_no_limit(self):
        # A depth limit switches the clock off, so a negative depth, or one too large to
        # keep, must leave the clock in charge: "st 1" then ends the search.
        for depth in ("-1", "9223372036854775807"):
            for args, move in (((), "My move is : "), (("-x",), re.compile(r"^move \S+$", re.M))):
                with self.subTest(depth=depth, args=args):
                    with Tarvix(*args) as engine:
                        engine.send("easy", "sd " + depth, "st 1", "go")
                        engine.expect(move)
                        self.assertEqual(engine.finish(), 0)
        self.assertEqual(console_output("sd -1", "depth -7", "sd 7", "quit"),
                         "Search to a depth of 0\nSearch to a depth of 0\n"
                         "Search to a depth of 7\n")

    def test_node_rate_is_the_search_clock(self):
        output = engine_output("easy", "post", "nps 1000", "sd 5", "go")
        lines = list(XBOARD_LINE.finditer(output))
        self.assertEqual(len(lines), 5, output)
        for line in lines:
            centiseconds, nodes = int(line.group(3)), int(line.group(4))
            self.assertLessEqual(abs(centiseconds - nodes / 10), 0.5, line.group(0))

    def test_new_game_drops_depth_and_node_rate(self):
        output = engine_output("easy", "post", "nps 10", "sd 2", "new", "st 1", "go")
        lines = list(XBOARD_LINE.finditer(output))
        self.assertGreater(len(lines), 2, output)
        # At 10 nodes a second the first iteration would already show whole seconds.
        self.assertLess(int(lines[0].group(3)), 100, output)


class Switches(unittest.TestCase):
    def test_hash_and_null_words(self):
        for command, message in (("hash", "Hashing %s\n"), ("null", "Null moves %s\n")):
            words = [("", "on"), (" off", "off"), (" offline", "off"), (" ", "off"),
                     (" on", "on"), (" ON", "on"), (" off now", "off"), (" on", "on")]
            with self.subTest(command=command):
                expected = "".join(message % state for _, state in words)
                lines = [command + word for word, _ in words]
                self.assertEqual(engine_output(*lines), expected)
                self.assertEqual(console_output(*lines, "quit"), expected)

    def test_search_without_hashing_or_null_moves(self):
        output = engine_output("easy", "post", "hash off", "null off", "sd 4", "go")
        self.assertTrue(output.startswith("Hashing off\nNull moves off\n"), output)
        # Without the table the variation is the root move alone.
        self.assertRegex(output, r"4 -?\d+ \d+ \d+  \S+\nmove \S+\n$")


class TableSizes(unittest.TestCase):
    def test_hashsize_and_memory_replies(self):
        current = "Current HashSize is %d slots\n"
        cases = [
            (["hashsize"], current % 1024),
            (["hashsize 1000", "hashsize"], current % 1024),
            (["hashsize 5000", "hashsize"], current % 4096),
            (["hashsize 5000", "hashsize 12ab", "hashsize"],
             "Hashsize out of Range or Invalid\n" + current % 4096),
            (["hashsize 4096 2", "hashsize"],
             "Hashsize out of Range or Invalid\n" + current % 1024),
            (["hashsize 99999999999999999999999", "hashsize"],
             "Hashsize out of Range or Invalid\n" + current % 1024),
            (["memory 48", "hashsize"], current % 1048576),
            (["memory 1", "hashsize"], current % 16384),
            (["memory 5", "memory", "hashsize"], current % 1024),
            # 2048 megabytes pass the 32-bit limit of the byte count.
            (["memory 2048", "hashsize"], current % 33554432),
        ]
        for lines, expected in cases:
            with self.subTest(lines=lines):
                self.assertEqual(engine_output(*lines), expected)

    def test_console_reports_the_new_tables(self):
        output = console_output("hashsize 5000", "quit")
        self.assertEqual(output, "Adjusting HashSize to 4096 slots\n"
                                 "Transposition table:  Entries=4K Size=192K\n"
                                 "Pawn hash table: Entries=0K Size=32K\n")

    def test_search_runs_after_a_resize(self):
        output = engine_output("easy", "post", "sd 4", "hashsize 2048", "memory 3", "go", "new",
                        "hashsize 70000", "sd 4", "go")
        self.assertEqual(len(re.findall(r"^move ", output, re.M)), 2, output)


if __name__ == "__main__":
    main()
