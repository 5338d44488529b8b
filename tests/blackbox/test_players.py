"""The results table in players.dat as "list" prints it, in its orders and with its pause,
and a long unattended run of games through an xboard interface."""

import os
import pty
import re
import select
import subprocess
import tempfile
import time
import unittest

from tarvix_driver import DEFAULT_TIMEOUT, PROMPT, Tarvix, binary_path, main

MOVE = re.compile(r"^move (\S+)\n", re.M)
PAUSE = "[Type a character to continue.]\n"
XYZ = "Z 0 0 3\nY 1 1 0\nX 2 0 0\n"
TWELVE = "".join("Opponent%02d %d 0 0\n" % (i, i + 1) for i in range(12))


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as file:
        file.write(text)


def read(folder, name):
    with open(os.path.join(folder, name)) as file:
        return file.read()


def listed(players, *lines, args=()):
    """What the lines print after the banner, run on a players.dat holding players."""
    with tempfile.TemporaryDirectory() as folder:
        write(folder, "players.dat", players)
        with Tarvix(*args, cwd=folder) as engine:
            engine.expect_banner()
            engine.send(*lines)
            text = PROMPT.sub("", engine.sync())
            assert engine.finish() == 0
        return text


class Listing(unittest.TestCase):
    def test_keys_and_orders(self):
        cases = [
            ("list ?", "name    - list known players alphabetically\n"
                       "score   - list by Tarvix best result first \n"
                       "reverse - list by Tarvix worst result first\n"),
            ("list score", "X 100% 2 0 0\nY 50% 1 1 0\nZ 50% 0 0 3\n"),
            ("list name", "X 100% 2 0 0\nY 50% 1 1 0\nZ 50% 0 0 3\n"),
            ("list", "Z 50% 0 0 3\nY 50% 1 1 0\nX 100% 2 0 0\n"),  # the file's order
        ]
        for line, expected in cases:
            for args in ((), ("-x",)):
                with self.subTest(line=line, args=args):
                    self.assertEqual(listed(XYZ, line, args=args), expected)
        reverse = listed(XYZ, "list reverse").splitlines()
        self.assertEqual(reverse[0], "X 100% 2 0 0")
        self.assertEqual(sorted(reverse[1:]), ["Y 50% 1 1 0", "Z 50% 0 0 3"])
        self.assertEqual(listed("", "list"), "")

    # With input piped (an interface, a script) the listing must not stop and read on its
    # own: that would swallow the next command.
    def test_long_listing_does_not_pause_without_a_terminal(self):
        for args in ((), ("-x",)):
            with self.subTest(args=args):
                lines = listed(TWELVE, "list", "show rating", args=args).splitlines()
                self.assertEqual(lines[:12], ["Opponent%02d 100%% %d 0 0" % (i, i + 1)
                                              for i in range(12)])
                self.assertEqual(lines[12:], ["My rating = 0", "Opponent rating = 0"])

    def test_hand_edited_file_with_many_records_and_one_without_games(self):
        records = "".join("Player%03d %d %d %d\n" % (i, i % 5, i % 3, i % 2) for i in range(600))
        records += "Empty 0 0 0\n"
        with tempfile.TemporaryDirectory() as folder:
            write(folder, "players.dat", records)
            with Tarvix("-x", cwd=folder) as engine:
                engine.expect_banner()
                for key in ("", " score", " name", " reverse"):
                    engine.send("list" + key)
                    lines = engine.sync().splitlines()
                    self.assertEqual(len(lines), 601, key)
                    self.assertIn("Empty  0% 0 0 0", lines)
                engine.send("new", "force", "name Newcomer", "result 1/2-1/2")
                engine.send("name Empty", "result 0-1")
                engine.sync()
                self.assertEqual(engine.finish(), 0)
            rewritten = read(folder, "players.dat").splitlines()
            self.assertEqual(len(rewritten), 602)
            expected = set(records.splitlines()) - {"Empty 0 0 0"}
            self.assertTrue(expected <= set(rewritten))
            self.assertIn("Newcomer 0 0 1", rewritten)
            self.assertIn("Empty 1 0 0", rewritten)
            drafts = [n for n in os.listdir(folder) if re.fullmatch(r"players\.dat\.\w{6}", n)]
            self.assertEqual(drafts, [])


class TerminalPause(unittest.TestCase):
    """At a terminal the listing stops after every tenth line until a line is typed."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        write(self.folder.name, "players.dat", TWELVE)
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen([binary_path()], cwd=self.folder.name, stdin=slave,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(slave)
        self.output = b""

    def tearDown(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        os.close(self.master)
        self.folder.cleanup()

    def type_line(self, text):
        os.write(self.master, text.encode() + b"\n")

    def expect(self, text, timeout=DEFAULT_TIMEOUT):
        deadline = time.monotonic() + timeout
        while text.encode() not in self.output:
            # The terminal echoes what is typed: keep reading it so that it never fills.
            ready, _, _ = select.select([self.process.stdout, self.master], [], [],
                                        max(deadline - time.monotonic(), 0))
            if not ready:
                self.fail("expected %r; stdout so far: %r" % (text, self.output))
            if self.master in ready:
                os.read(self.master, 4096)
            if self.process.stdout in ready:
                chunk = os.read(self.process.stdout.fileno(), 4096)
                if not chunk:
                    self.fail("stdout closed before %r: %r" % (text, self.output))
                self.output += chunk
        at = self.output.index(text.encode()) + len(text)
        seen, self.output = self.output[:at].decode(), self.output[at:]
        return seen

    def test_pause_waits_for_a_line_and_swallows_it(self):
        self.expect("White (1) : ")
        self.type_line("list")
        seen = self.expect(PAUSE)
        self.assertEqual(seen.count("%"), 10)
        time.sleep(0.3)
        self.assertNotIn(b"Opponent10", self.output)  # it really waits
        self.type_line("x")
        seen = self.expect("White (1) : ")
        self.assertIn("Opponent10 100% 11 0 0\nOpponent11 100% 12 0 0\n", seen)
        self.assertNotIn("Error", seen)  # the line that continued is no command
        self.assertFalse(PROMPT.search(seen[:seen.index("Opponent10")]))  # nor prompted
        self.type_line("rating 5 6")
        self.assertIn("my rating = 5, opponent rating = 6\n", self.expect("White (1) : "))
        self.type_line("quit")
        self.assertEqual(self.process.wait(DEFAULT_TIMEOUT), 0)


class LongRun(unittest.TestCase):
    GAMES = 200
    RESULTS = ("1-0 {White mates}", "0-1 {Black mates}", "1/2-1/2 {Draw}", "*")

    def test_many_games_in_one_process(self):
        with tempfile.TemporaryDirectory() as folder:
            with Tarvix("-x", cwd=folder) as engine:
                engine.send("xboard", "protover 2")
                engine.expect("feature done=1\n")
                descriptors = None
                for game in range(self.GAMES):
                    engine.send("new", "hard", "sd 1", "name Server Opponent %d" % (game % 7),
                                "e2e4")
                    engine.expect(MOVE)
                    engine.send("d2d4")
                    engine.expect(MOVE)
                    engine.send("result " + self.RESULTS[game % len(self.RESULTS)])
                    engine.sync()
                    if game == 0:
                        descriptors = len(os.listdir("/proc/%d/fd" % engine.process.pid))
                self.assertEqual(len(os.listdir("/proc/%d/fd" % engine.process.pid)),
                                 descriptors)
                self.assertEqual(engine.finish(), 0)

            names = os.listdir(folder)
            for kind in ("log", "game"):
                self.assertEqual(sorted(n for n in names if n.startswith(kind + ".")),
                                 ["%s.%03d" % (kind, i) for i in range(self.GAMES)])
            for i in (0, self.GAMES - 1):
                log = read(folder, "log.%03d" % i)
                self.assertTrue(log.startswith("1. e2e4\n"), log[:100])
                self.assertEqual(log.count("My move is: "), 2)
                self.assertIn("\n1. e4 ", read(folder, "game.%03d" % i))
            table = [line.split() for line in read(folder, "players.dat").splitlines()]
            self.assertEqual(sorted(row[0] for row in table),
                             ["ServerOpponent%d" % i for i in range(7)])
            self.assertEqual(sum(int(n) for row in table for n in row[1:]), self.GAMES)
            # The engine plays Black in every game.
            self.assertEqual(sum(int(row[1]) for row in table), self.GAMES // 4)
            self.assertEqual(sum(int(row[2]) for row in table), self.GAMES // 4)


if __name__ == "__main__":
    main()
