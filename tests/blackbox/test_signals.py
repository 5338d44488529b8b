"""SIGTERM and SIGHUP: every complete line that came before the signal is handled, then the
program ends as "quit" does, with its game files complete. SIGINT only stops a search
(test_input.py)."""

import os
import pty
import random
import re
import select
import signal
import subprocess
import tempfile
import time
import unittest

from tarvix_driver import DEFAULT_TIMEOUT, Tarvix, binary_path, main

END_SIGNALS = (signal.SIGTERM, signal.SIGHUP)
PROMPTLY = 10  # seconds: the end never waits for a search's time or for more input
RESULT = "1-0 {White mates}"
GAME = ["xboard", "protover 2", "new", "random", "name Fairy Max", "force", "e2e4", "e7e5"]
THINKING = re.compile(r"^ *\d+ +-?\d+ ", re.MULTILINE)  # xboard's form
CONSOLE_THINKING = re.compile(r"\r *\d+[.&] +\d+\.\d\d ")
DRAFT = re.compile(r"(players|book)\.dat\.[A-Za-z0-9]{6}")  # the lock files stay


def read(folder, name):
    with open(os.path.join(folder, name)) as file:
        return file.read()


def read_until(process, terminal, text, timeout=DEFAULT_TIMEOUT):
    """Reads the program's stdout until it holds text (None: until it closes), and the
    terminal's echo meanwhile so that it never fills; gives what was read."""
    output = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and (text is None or text not in output):
        for ready in select.select([process.stdout, terminal], [], [], 0.05)[0]:
            chunk = os.read(terminal if ready == terminal else ready.fileno(), 4096)
            if ready != terminal:
                if not chunk:
                    return output
                output += chunk
    return output


class ResultBurst(unittest.TestCase):
    """xboard ends a game with one burst and sends SIGTERM straight after "quit"; the
    signal may also come before the "quit", or with no "quit" at all."""

    TRIALS = 20
    BURST = ["result " + RESULT, "force", "ping 7"]
    CASES = (  # (what, lines before the signal, lines after it)
        ("signal after quit", BURST + ["quit"], []),
        ("signal before quit", BURST, ["quit"]),
        ("no quit", BURST, []),
    )

    def play(self, folder, signal_number, before, after, delay):
        with Tarvix("-x", cwd=folder) as engine:
            engine.send(*GAME)
            engine.sync()
            engine.send(*before)
            time.sleep(delay)
            engine.process.send_signal(signal_number)
            try:
                for line in after:
                    engine.process.stdin.write(line.encode() + b"\n")
                engine.process.stdin.flush()
            except (BrokenPipeError, ValueError):
                pass  # it may be gone already
            self.assertEqual(engine.wait(PROMPTLY), 0)
            self.assertIn("pong 7\n", engine.output)

    def test_every_result_reaches_the_files(self):
        shuffle = random.Random(18)
        for signal_number in END_SIGNALS:
            for what, before, after in self.CASES:
                with self.subTest(signal=signal_number.name, case=what), \
                        tempfile.TemporaryDirectory() as folder:
                    for _ in range(self.TRIALS):
                        self.play(folder, signal_number, before, after,
                                  shuffle.uniform(0, 0.011))
                    names = sorted(os.listdir(folder))
                    self.assertEqual([n for n in names if DRAFT.fullmatch(n)], [])
                    self.assertEqual(read(folder, "players.dat"),
                                     "FairyMax 0 %d 0\n" % self.TRIALS)
                    for number in range(self.TRIALS):
                        log = read(folder, "log.%03d" % number)
                        self.assertTrue(log.endswith("\nresult: %s\n" % RESULT), log)
                        game = read(folder, "game.%03d" % number)
                        self.assertTrue(game.startswith("[Event "), game)
                        self.assertTrue(game.endswith("\n1. e4 e5 %s\n\n" % RESULT), game)


class Waiting(unittest.TestCase):
    """A signal wakes a program that waits for input."""

    def test_lines_already_sent_are_handled_and_an_unfinished_one_is_not(self):
        for signal_number in END_SIGNALS:
            for args in ([], ["-x"]):
                with self.subTest(signal=signal_number.name, args=args), \
                        Tarvix(*args) as engine:
                    engine.expect_banner()  # the handlers are in place
                    engine.send(*("ping %d" % i for i in range(200)))
                    engine.send_raw("ping unfinished")
                    engine.process.send_signal(signal_number)
                    self.assertEqual(engine.wait(PROMPTLY), 0)
                    pongs = re.findall(r"pong (\S+)\n", engine.output)
                    self.assertEqual(pongs, [str(i) for i in range(200)])

    def test_at_the_prompt_with_nothing_sent(self):
        for signal_number in END_SIGNALS:
            with self.subTest(signal=signal_number.name), Tarvix() as engine:
                engine.expect("White (1) : ")
                engine.process.send_signal(signal_number)
                self.assertEqual(engine.wait(PROMPTLY), 0)
                self.assertEqual(engine.errors, "")


class Searching(unittest.TestCase):
    """A running search ends at once: in xboard mode as "quit" would end it, with no move
    announced; at the console with the reply the person was waiting for."""

    TRIALS = 10

    def test_the_engine_s_own_search(self):
        for signal_number in END_SIGNALS:
            for args, start, thinking in ((["-x"], "go", THINKING),
                                          ([], "e2e4", CONSOLE_THINKING)):
                with self.subTest(signal=signal_number.name, args=args), \
                        Tarvix(*args, "-p") as engine:
                    engine.send("st 60", start)
                    engine.expect(thinking)
                    engine.process.send_signal(signal_number)
                    self.assertEqual(engine.wait(PROMPTLY), 0)
                    self.assertIsNone(re.search(r"^move ", engine.output, re.MULTILINE))
                    self.assertEqual("My move is : " in engine.output, args == [])

    def test_a_signal_as_the_search_starts(self):
        shuffle = random.Random(18)
        for args, start in ((["-x"], "go"), ([], "e2e4")):
            with self.subTest(args=args):
                for _ in range(self.TRIALS):
                    with Tarvix(*args) as engine:
                        engine.expect_banner()
                        engine.send("st 60", start)
                        time.sleep(shuffle.uniform(0, 0.005))
                        engine.process.send_signal(signal.SIGTERM)
                        self.assertEqual(engine.wait(PROMPTLY), 0)

    def test_pondering_and_analysis(self):
        for signal_number in END_SIGNALS:
            for lines, started in ((["hard", "post", "st 1", "e2e4"], "move "),
                                   (["post", "analyze"], THINKING)):
                with self.subTest(signal=signal_number.name, lines=lines), \
                        Tarvix("-x") as engine:
                    engine.send(*lines)
                    engine.expect(started)
                    time.sleep(0.2)
                    engine.process.send_signal(signal_number)
                    self.assertEqual(engine.wait(PROMPTLY), 0)


class LongCommands(unittest.TestCase):
    """A long command ends early with what it has done, and the file it writes is whole."""

    GAME = ('[White "A"]\n[Black "B"]\n[WhiteTitle "GM"]\n[BlackTitle "GM"]\n'
            '[Result "1-0"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 '
            '7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. Nbd2 Bb7 1-0\n\n')
    GAMES = 200000  # far more than are read before the signal, even in a fast build
    HEADER_SIZE = 5 + 4  # magic and count; then 14 bytes a position

    def test_book_add(self):
        shuffle = random.Random(18)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "games.pgn"), "w") as file:
                file.write(self.GAME * self.GAMES)
            for trial in range(4):
                if os.path.exists(os.path.join(folder, "book.dat")):
                    os.remove(os.path.join(folder, "book.dat"))
                with self.subTest(trial=trial), Tarvix(cwd=folder) as engine:
                    engine.expect_banner()
                    engine.send("book add games.pgn")
                    time.sleep(shuffle.uniform(0, 0.3))
                    engine.process.send_signal(signal.SIGTERM)
                    self.assertEqual(engine.wait(PROMPTLY), 0)
                    games = int(re.search(r"Games compiled: (\d+)\n", engine.output).group(1))
                    positions = int(re.search(r"New & unique added: (\d+) positions\n",
                                              engine.output).group(1))
                    self.assertLess(games, self.GAMES)
                    self.assertEqual(positions, 21 if games > 0 else 0)
                    self.assertEqual(os.path.getsize(os.path.join(folder, "book.dat")),
                                     self.HEADER_SIZE + 14 * positions)
                    self.assertEqual([n for n in os.listdir(folder) if DRAFT.fullmatch(n)], [])

    def test_solve(self):
        # Each position would be searched for a minute: the run stops with the one under way.
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "suite.epd"), "w") as file:
                file.write('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4; id "a";\n'
                           * 5)
            for args in (["-x"], []):
                with self.subTest(args=args), Tarvix(*args, "-p", cwd=folder) as engine:
                    engine.expect_banner()
                    engine.send("st 60", "solve suite.epd")
                    engine.expect(THINKING if args else CONSOLE_THINKING)  # it searches
                    engine.process.send_signal(signal.SIGTERM)
                    self.assertEqual(engine.wait(PROMPTLY), 0)
                    self.assertEqual(re.findall(r"Correct=\d+ Total=(\d+)", engine.output), ["1"])
                    self.assertIn("Total nodes = ", engine.output)

    def test_list_pausing_at_a_terminal(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "players.dat"), "w") as file:
                file.writelines("Opponent%02d %d 0 0\n" % (i, i + 1) for i in range(25))
            master, slave = pty.openpty()
            process = subprocess.Popen([binary_path()], cwd=folder, stdin=slave,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            os.close(slave)
            try:
                os.write(master, b"list\n")
                self.assertIn(b"[Type a character to continue.]",
                              read_until(process, master, b"[Type a character to continue.]"))
                process.send_signal(signal.SIGHUP)
                read_until(process, master, None, PROMPTLY)
                self.assertEqual(process.wait(PROMPTLY), 0)
            finally:
                if process.poll() is None:
                    process.kill()
                process.wait()
                process.stdout.close()
                os.close(master)


if __name__ == "__main__":
    main()
