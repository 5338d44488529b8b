"""The opponent's name, the game's log file, "result" and "rating": what a game played
through "name" ... "result" leaves on disk (log.NNN, game.NNN, players.dat), at the console
and under an xboard interface, and how the log files are chosen, opened and closed."""

import os
import re
import tempfile
import time
import unittest

from tarvix_driver import PROMPT, Tarvix, main

MOVE = re.compile(r"^move (\S+)\n", re.M)
CONSOLE_MOVE = re.compile(r"My move is : (\S+)\n")
XBOARD_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+  .*\n", re.M)
PONDER_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+  \(\S+\)", re.M)
DIAGRAM_HEADER = re.compile(r"^(white|black)  K?Q?k?q?(  [a-h][36])?\n", re.M)
# Generous for instrumented builds.
PROMPTLY = 10.0


def read(folder, name):
    with open(os.path.join(folder, name), newline="") as file:  # keep the carriage returns
        return file.read()


def tags(pgn):
    return dict(re.findall(r'^\[(\w+) "([^"]*)"\]$', pgn, re.M))


def movetext(pgn):
    """The movetext of the only game in pgn, on one line."""
    return " ".join(pgn.split("\n\n", 1)[1].split())


def open_descriptors(engine):
    return len(os.listdir("/proc/%d/fd" % engine.process.pid))


def sans_of(show_game):
    """The SAN texts of the game in the order played, from "show game"."""
    sans = []
    for row in re.findall(r"^ *\d+\.  (.*)$", show_game, re.M):
        sans += row.split()
    return sans


class ConsoleGame(unittest.TestCase):
    def test_whole_game_at_the_console(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-e", cwd=folder) as engine:
                engine.send("sd 2", "post", "name Test Player", "rating 2100 1900", "go")
                first = engine.expect(CONSOLE_MOVE).group(1)
                engine.send("e7e5")
                second = engine.expect(CONSOLE_MOVE).group(1)
                engine.send("show game")
                game = engine.sync()
                engine.send("result 1-0 {White mates}")
                self.assertIn("Save to game.000\n", engine.sync())
                self.assertEqual(engine.finish(), 0)
                stdout = engine.output

            self.assertEqual(sorted(os.listdir(folder)),
                             ["game.000", "log.000", "players.dat", "players.dat.lock"])
            self.assertEqual(read(folder, "players.dat"), "TestPlayer 1 0 0\n")

            # While the log is open the diagrams and reports go to it, not to the screen.
            self.assertIsNone(DIAGRAM_HEADER.search(stdout))
            log = read(folder, "log.000")
            self.assertTrue(log.startswith("my rating = 2100, opponent rating = 1900\n"), log)
            self.assertGreaterEqual(len(DIAGRAM_HEADER.findall(log)), 3)
            for line in ("1. e7e5\n", "\nMy move is : %s\n" % first,
                         "\nMy move is : %s\n" % second, "Entered Iterate() for analyzing.\n",
                         "Depth = 2\n", "Ply   Time     Eval      Nodes   Principal-Variation\n"):
                self.assertIn(line, log)
            self.assertRegex(log, r"\n\nTime = \d+\.\d Rate=\d+ Nodes=\[")
            self.assertRegex(log, r"\r 2\.\s+\d+\.\d\d\s+-?\d+\s+\d+\t %s" % re.escape(first))
            self.assertTrue(log.endswith("result: 1-0 {White mates}\n"), log[-200:])

            pgn = read(folder, "game.000")
            self.assertEqual(
                {k: v for k, v in tags(pgn).items() if k != "Date"},
                {"Event": "", "Site": "", "Round": "", "White": "Tarvix Chess 5.07.9b_QM",
                 "Black": "Test Player", "WhiteELO": "2100", "BlackELO": "1900",
                 "Result": "1-0"})
            sans = sans_of(game)
            self.assertEqual(sans[0], first)
            self.assertEqual(movetext(pgn), "1. %s %s 2. %s 1-0 {White mates}" % tuple(sans))

    def test_result_without_name_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix(cwd=folder) as engine:
                engine.expect_banner()
                engine.send("result 1-0 {White mates}", "xboard", "result 0-1")
                self.assertEqual(PROMPT.sub("", engine.sync()), "")
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(os.listdir(folder), [])


class EngineGame(unittest.TestCase):
    def test_whole_game_under_xboard(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("xboard", "protover 2", "new", "easy", "post",
                            "name Test Player", "sd 2", "go")
                first = engine.expect(MOVE).group(1)
                engine.send("e7e5")
                second = engine.expect(MOVE).group(1)
                engine.send("show game")
                game = engine.sync()
                engine.send("result 1-0 {White mates}")
                self.assertEqual(engine.sync(), "")  # no "Save to" in engine mode
                self.assertEqual(engine.finish(), 0)

            self.assertEqual(read(folder, "players.dat"), "TestPlayer 1 0 0\n")
            log = read(folder, "log.000")
            for line in ("1. e7e5\n", "1. ... %s\nMy move is: %s\n" % (first, first),
                         "2. ... %s\nMy move is: %s\n" % (second, second)):
                self.assertIn(line, log)
            self.assertRegex(log, r"(?m)^2 -?\d+ \d+ \d+  \S")  # the thinking lines
            self.assertIsNone(DIAGRAM_HEADER.search(log))
            self.assertTrue(log.endswith("result: 1-0 {White mates}\n"))

            pgn = read(folder, "game.000")
            self.assertEqual(tags(pgn)["White"], "Tarvix Chess 5.07.9b_QM")
            self.assertEqual(tags(pgn)["Black"], "Test Player")
            self.assertEqual(tags(pgn)["Result"], "1-0")
            self.assertEqual(movetext(pgn),
                             "1. %s %s 2. %s 1-0 {White mates}" % tuple(sans_of(game)))

    def test_result_during_the_engines_search_leaves_its_move_unplayed(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("xboard", "new", "easy", "post", "name Rival", "st 60", "e2e4")
                engine.expect(XBOARD_LINE)
                engine.send("result 1-0 {Black resigns}")
                engine.sync(timeout=PROMPTLY)
                engine.send("show game")
                game = engine.sync()
                self.assertIsNone(MOVE.search(engine.output))
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(sans_of(game), ["e4"])
            self.assertEqual(movetext(read(folder, "game.000")), "1. e4 1-0 {Black resigns}")
            # The engine plays Black: White's win is its loss.
            self.assertEqual(read(folder, "players.dat"), "Rival 0 1 0\n")

    def test_result_while_pondering_credits_the_engines_side(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("xboard", "new", "hard", "post", "name Ponder Pal", "sd 1", "go")
                engine.expect(MOVE)
                engine.expect(PONDER_LINE)  # searching for Black now
                engine.send("result 1-0 {Black resigns}")
                engine.sync(timeout=PROMPTLY)
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(read(folder, "players.dat"), "PonderPal 1 0 0\n")


class Names(unittest.TestCase):
    def test_long_names_keep_49_characters_and_their_blanks(self):
        name = "A Very Long Name " + "x" * 43
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("xboard", "new", "force", "name " + name, "e2e4",
                            "result 1-0 {Black resigns}")
                engine.sync()
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(tags(read(folder, "game.000"))["White"], name[:49])
            self.assertEqual(read(folder, "players.dat"),
                             "%s 0 1 0\n" % name[:49].replace(" ", ""))

    def test_the_next_free_slot_is_taken(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("log.000", "log.001"):
                open(os.path.join(folder, name), "w").close()
            with Tarvix(cwd=folder) as engine:
                engine.send("force", "name Third", "e2e4", "result 1-0")
                self.assertIn("Save to game.002\n", engine.sync())
                engine.send("name Fourth", "result *")
                self.assertIn("Save to game.003\n", engine.sync())
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(sorted(os.listdir(folder)),
                             ["game.002", "game.003", "log.000", "log.001", "log.002",
                              "log.003", "players.dat", "players.dat.lock"])
            log = read(folder, "log.002")  # at the console the diagram goes to the log
            self.assertRegex(log, DIAGRAM_HEADER)
            self.assertTrue(log.endswith("\n1. e2e4\nresult: 1-0\n"), log)
            self.assertEqual(read(folder, "log.000"), "")
            self.assertEqual(sorted(read(folder, "players.dat").splitlines()),
                             ["Fourth 0 0 1", "Third 0 1 0"])

    def test_every_slot_taken(self):
        with tempfile.TemporaryDirectory() as folder:
            for slot in range(1000):
                open(os.path.join(folder, "log.%03d" % slot), "w").close()
            with Tarvix(cwd=folder) as engine:
                engine.expect_banner()
                engine.send("name Nobody")
                engine.expect_error("Could not create logfile, all slots occupied.\n"
                                    "You may consider deleting or renaming your existing "
                                    "logfiles.\n")
                engine.send("result 1-0")
                self.assertEqual(PROMPT.sub("", engine.sync()), "")
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(len(os.listdir(folder)), 1000)

    # Over weeks of games the handles of old logs must not pile up.
    def test_logs_of_earlier_names_are_closed(self):
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(top, "games")
            kept = os.path.join(top, "kept")
            os.mkdir(folder)
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("name Player 0")
                engine.sync()
                baseline = open_descriptors(engine)
                for i in range(1, 30):
                    engine.send("name Player %d" % i)
                engine.sync()
                self.assertEqual(open_descriptors(engine), baseline)

                # A log that cannot be created (its folder is gone): the copy falls back to
                # standard output and the open log is closed too; "result" then records
                # nothing.
                os.mkdir(kept)
                for name in os.listdir(folder):
                    os.rename(os.path.join(folder, name), os.path.join(kept, name))
                os.rmdir(folder)
                engine.send("name Lost")
                engine.expect_error("Failed to open log.000 for writing: "
                                    "No such file or directory\n")
                engine.sync()
                self.assertEqual(open_descriptors(engine), baseline - 1)
                engine.send("rating 1 2", "result 1-0")
                self.assertEqual(engine.sync(), "my rating = 1, opponent rating = 2\n")
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(sorted(os.listdir(kept)), ["log.%03d" % i for i in range(30)])


class Ratings(unittest.TestCase):
    def test_rating_is_printed_in_every_mode_and_shown(self):
        for args in ((), ("-x",)):
            with self.subTest(args=args), Tarvix(*args) as engine:
                engine.send("rating 2100 1900")
                self.assertIn("my rating = 2100, opponent rating = 1900\n", engine.sync())
                engine.send("show rating")
                self.assertIn("My rating = 2100\nOpponent rating = 1900\n", engine.sync())
                engine.send("new", "show rating")
                self.assertIn("My rating = 0\nOpponent rating = 0\n", engine.sync())
                self.assertEqual(engine.finish(), 0)

    def test_elo_tags_follow_the_engines_side(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("new", "force", "name Rival", "rating 2100 1900", "e2e4",
                            "result 0-1")
                engine.sync()
                self.assertEqual(engine.finish(), 0)
            found = tags(read(folder, "game.000"))
            self.assertEqual((found["White"], found["Black"]), ("Rival", "Tarvix Chess 5.07.9b_QM"))
            self.assertEqual((found["WhiteELO"], found["BlackELO"]), ("1900", "2100"))
            self.assertIn("my rating = 2100, opponent rating = 1900\n", read(folder, "log.000"))


if __name__ == "__main__":
    main()
