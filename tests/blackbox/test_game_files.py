"""The files a game leaves: how "name" claims the log.NNN / game.NNN pair of a slot (alone,
even with a second program in the same folder, and never through something that already lies
there), what is reported when a game file, a saved game or position or the log cannot be
written, and tag values that need escaping."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tarvix_driver import Tarvix, binary_path, main

# Generous for instrumented builds; a program blocked on a named pipe never answers.
PROMPTLY = 10.0
PGN_EXTRACT = shutil.which("pgn-extract") or shutil.which("pgn-extract", path="/usr/games")


def read(folder, name):
    with open(os.path.join(folder, name), newline="") as file:
        return file.read()


def under_file_size_limit(blocks, *args):
    """Arguments of /bin/sh that start the program with the files it writes limited to
    blocks (ulimit -f): a write past the limit fails as on a full disk."""
    return ("-c", 'ulimit -f %d && exec "$0" "$@"' % blocks, binary_path()) + args


class SlotChoice(unittest.TestCase):
    def test_slot_zero_taken_by_something_already_there(self):
        def dangling_log(folder):
            os.symlink(os.path.join(folder, "target"), os.path.join(folder, "log.000"))

        def kept_game(folder):
            with open(os.path.join(folder, "game.000"), "w") as file:
                file.write("kept\n")

        def dangling_game(folder):
            os.symlink(os.path.join(folder, "target"), os.path.join(folder, "game.000"))

        def game_pipe(folder):
            os.mkfifo(os.path.join(folder, "game.000"))

        for plant in (dangling_log, kept_game, dangling_game, game_pipe):
            with self.subTest(plant.__name__), tempfile.TemporaryDirectory() as folder:
                plant(folder)
                before = sorted(os.listdir(folder))
                with Tarvix(cwd=folder) as engine:
                    engine.send("force", "name Rival", "e2e4", "result 1-0")
                    self.assertIn("Save to game.001\n", engine.sync(timeout=PROMPTLY))
                    self.assertEqual(engine.finish(), 0)
                # Nothing is created through a link, and whatever was there stays as it was.
                self.assertEqual(sorted(os.listdir(folder)),
                                 sorted(before + ["game.001", "log.001", "players.dat", "players.dat.lock"]))
                if plant is kept_game:
                    self.assertEqual(read(folder, "game.000"), "kept\n")
                self.assertIn("1. e4 1-0\n", read(folder, "game.001"))

    def test_game_file_planted_during_the_game_is_not_written_through(self):
        def pipe(path):
            os.mkfifo(path)

        def link_to_a_victim(path):
            os.symlink(os.path.join(os.path.dirname(path), "victim"), path)

        for plant in (pipe, link_to_a_victim):
            with self.subTest(plant.__name__), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "victim"), "w") as file:
                    file.write("someone else's\n")
                with Tarvix("-x", cwd=folder) as engine:
                    engine.expect_banner()
                    engine.send("force", "name Rival", "e2e4")
                    engine.sync()
                    plant(os.path.join(folder, "game.000"))
                    engine.send("result 1-0")
                    self.assertEqual(engine.sync(timeout=PROMPTLY),
                                     "Cannot write to file game.000\n")
                    self.assertEqual(engine.finish(), 0)
                self.assertEqual(read(folder, "victim"), "someone else's\n")
                self.assertTrue(read(folder, "log.000").endswith("result: 1-0\n"))
                self.assertEqual(read(folder, "players.dat"), "Rival 0 1 0\n")

    def test_two_programs_in_one_folder_never_share_a_slot(self):
        games = 150
        with tempfile.TemporaryDirectory() as folder:
            engines = [Tarvix("-x", cwd=folder) for _ in range(2)]
            try:
                # Both start at once and claim slot after slot as fast as they can.
                scripts = [["name Player %d" % player, "rating %d %d" % (player, game),
                            "result *"] for player in range(2) for game in range(games)]
                for player, engine in enumerate(engines):
                    engine.send_raw("".join(line + "\n" for script in scripts[
                        player * games:(player + 1) * games] for line in script))
                for engine in engines:
                    engine.sync(timeout=120)
                    self.assertEqual(engine.finish(), 0)
            finally:
                for engine in engines:
                    engine.close()

            logs = sorted(f for f in os.listdir(folder) if f.startswith("log."))
            self.assertEqual(len(logs), 2 * games)
            recorded = []
            for log in logs:
                ratings = re.findall(r"my rating = (\d+), opponent rating = (\d+)\n",
                                     read(folder, log))
                self.assertEqual(len(ratings), 1, log)
                recorded += ratings
                game = read(folder, log.replace("log.", "game."))
                self.assertEqual(game.count("[Event "), 1, log)
            self.assertEqual(sorted(recorded), sorted((str(player), str(game))
                                                      for player in range(2)
                                                      for game in range(games)))


class WriteFailures(unittest.TestCase):
    def test_result_on_a_full_disk(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix(*under_file_size_limit(0), binary="/bin/sh", cwd=folder) as engine:
                engine.send("force", "name Rival", "e2e4", "result 1-0")
                self.assertIn("Save to game.000\n", engine.sync())
                self.assertEqual(engine.finish(), 0)
                errors = engine.errors
            self.assertEqual(errors, "Could not write to log.000: File too large\n"
                                     "Could not write to game.000: File too large\n")

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_saves_to_a_full_device(self):
        for command, name in (("pgnsave /dev/full", "/dev/full"),
                              ("epdsave /dev/full", "/dev/full"),
                              ("remove", "game.log")):
            with self.subTest(command), tempfile.TemporaryDirectory() as folder:
                os.symlink("/dev/full", os.path.join(folder, "game.log"))
                with Tarvix("-x", cwd=folder) as engine:
                    engine.expect_banner()
                    # Saves that reach their file say nothing; the one that fails, once.
                    engine.send("force", "e2e4", "e7e5", "pgnsave out.pgn", "epdsave out.epd",
                                command)
                    self.assertEqual(engine.sync(), "")
                    self.assertEqual(engine.finish(), 0)
                    self.assertEqual(engine.errors,
                                     "Could not write to %s: No space left on device\n" % name)
                self.assertIn("1. e4 e5 \n", read(folder, "out.pgn"))
                self.assertTrue(read(folder, "out.epd").endswith(" bm 1; id 1;\n"))


class EscapedTagValues(unittest.TestCase):
    NAME = 'C:\\Bob "The Hammer"'
    WHITE_LINE = '[White "C:\\\\Bob \\"The Hammer\\""]\n'

    def play(self, folder, result):
        with Tarvix("-x", cwd=folder) as engine:
            engine.send("force", "name " + self.NAME, "e2e4", "result " + result)
            engine.sync()
            self.assertEqual(engine.finish(), 0)
        return read(folder, "game.000")

    def test_opponent_name_reads_back(self):
        with tempfile.TemporaryDirectory() as folder:
            game = self.play(folder, "1-0 {Black resigns}")
            self.assertIn(self.WHITE_LINE, game)
            # Loaded and saved again (with no result text), the tags come back byte for byte.
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("pgnload game.000", "pgnsave again.pgn")
                engine.sync()
                self.assertEqual(engine.finish(), 0)
            self.assertEqual(read(folder, "again.pgn"), game.split("\n\n")[0] + "\n\n1. e4 \n\n")

            if PGN_EXTRACT is None:
                self.skipTest("pgn-extract is not installed")
            done = subprocess.run([PGN_EXTRACT, "-s", "game.000"], cwd=folder,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.stderr, "")
            self.assertIn(self.WHITE_LINE, done.stdout)

    def test_result_tag_cut_from_the_result_text(self):
        with tempfile.TemporaryDirectory() as folder:
            game = self.play(folder, 'odd\\one"x {comment}')
            self.assertIn('[Result "odd\\\\one\\"x"]\n', game)


if __name__ == "__main__":
    main()
