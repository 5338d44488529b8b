"""A short match under the real xboard (on a virtual X server) against Fairy-Max. xboard
ends every game with "result", "force", "ping" and "quit" in one burst and sends SIGTERM
straight after "quit"; every result must still reach log.NNN, game.NNN and players.dat,
whether the engine is kept for the next game or restarted for each one. Skipped when
xboard, xvfb-run or fairymax is not installed."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from tarvix_driver import binary_path, main

SEARCH_PATH = os.environ.get("PATH", "") + os.pathsep + "/usr/games"
TOOLS = {name: shutil.which(name, path=SEARCH_PATH) for name in ("xboard", "xvfb-run", "fairymax")}
GAMES = 4
MATCH_SECONDS = 120
RESULT_LINE = re.compile(r"^result: (.*)\n", re.MULTILINE)


@unittest.skipIf(None in TOOLS.values(), "needs %s" % ", ".join(
    name for name, path in TOOLS.items() if path is None))
class RealXboard(unittest.TestCase):
    def play_match(self, folder, reuse):
        # Both engines search to depth 2 and long games are called drawn, so that the games
        # take seconds; Fairy-Max is not told it plays a computer, a word it sometimes
        # crashes on.
        command = [
            TOOLS["xvfb-run"], "-a", TOOLS["xboard"],
            "-fcp", binary_path() + " -x", "-fd", folder,
            "-scp", TOOLS["fairymax"], "-secondComputerString", "",
            "-mg", str(GAMES), "-tc", "5", "-depth", "2", "-adjudicateDrawMoves", "40",
            "-matchPause", "300", "-reuseFirst", "true" if reuse else "false",
            "-firstInitString", "new\nrandom\nname Fairy Max\n",
            "-noGUI", "-xexit", "-saveSettingsOnExit", "false",
        ]
        environment = dict(os.environ, HOME=folder)
        done = subprocess.run(command, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=MATCH_SECONDS)
        self.assertEqual(done.returncode, 0, done.stdout.decode(errors="replace")[-3000:])

    def test_every_result_is_recorded(self):
        for reuse in (True, False):
            with self.subTest(reuse=reuse), tempfile.TemporaryDirectory() as folder:
                self.play_match(folder, reuse)
                names = sorted(os.listdir(folder))
                self.assertEqual([n for n in names if re.fullmatch(r".+\.dat\.[A-Za-z0-9]{6}", n)], [])
                results = {}
                for name in names:
                    if name.startswith("log."):
                        with open(os.path.join(folder, name)) as log:
                            found = RESULT_LINE.findall(log.read())
                        if found:
                            results[name[len("log."):]] = found[-1]
                self.assertEqual(len(results), GAMES, names)
                for number, result in results.items():
                    with open(os.path.join(folder, "game." + number)) as game:
                        text = game.read()
                    self.assertTrue(text.startswith("[Event "), text)
                    self.assertTrue(text.endswith(" %s\n\n" % result), text)
                with open(os.path.join(folder, "players.dat")) as table:
                    rows = [line.split() for line in table]
                self.assertEqual([row[0] for row in rows], ["FairyMax"])
                self.assertEqual(sum(int(count) for count in rows[0][1:]), GAMES)


if __name__ == "__main__":
    main()
