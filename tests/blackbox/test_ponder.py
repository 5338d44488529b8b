"""Lines that arrive while the engine thinks: the protocol commands that act on its own
search at once, those that wait for the move, those that are dropped; thinking on the
opponent's time, which any line ends; and analysis mode with its "." status line."""

import re
import time
import unittest

from tarvix_driver import VERSION_LINE, Tarvix, main

XBOARD_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+  .*\n", re.M)
# While pondering the score is the engine's and the opponent's move is in parentheses.
PONDER_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+  \(\S+\)", re.M)
MOVE = re.compile(r"^move \S+\n", re.M)
STATUS = re.compile(r"^stat01: \d+ \d+ \d+ \d+ \d+ \S+\n", re.M)
# Long enough that only a stop can end the search within a test.
LONG_SEARCH = "st 60"
# How soon a stopped search must have given its move (generous for instrumented builds).
PROMPTLY = 5.0


def engine_search(engine, *settings):
    """Starts the engine's own search on White's first move, in xboard mode."""
    engine.send("xboard", "new", *settings)
    engine.sync()
    engine.send(LONG_SEARCH, "go")


def wait_for_thinking(engine):
    engine.expect(XBOARD_LINE)


def start_pondering(engine):
    """The engine plays White's first move and thinks on Black's time, showing it."""
    engine.send("xboard", "hard", "post", "st 1", "go")
    engine.expect(MOVE)
    engine.expect(PONDER_LINE)


def expect_move(engine, timeout=PROMPTLY):
    """Waits for the engine's move; returns stdout from the last match through it."""
    start = engine.cursor
    engine.expect(MOVE, timeout)
    return engine.output[start:engine.cursor]


class OwnSearch(unittest.TestCase):
    def test_question_mark_moves_now(self):
        with Tarvix("-x") as engine:
            engine_search(engine, "easy", "post")
            wait_for_thinking(engine)
            sent = time.monotonic()
            engine.send("?")
            engine.expect(MOVE, timeout=PROMPTLY)
            self.assertLess(time.monotonic() - sent, PROMPTLY)
            # The "?" itself was then ignored by the command loop.
            self.assertNotIn("Error", engine.sync())
            self.assertEqual(engine.finish(), 0)

    def test_ping_is_answered_after_the_move(self):
        with Tarvix("-x") as engine:
            engine.expect_banner()
            engine.send("xboard", "easy", "st 1", "go", "ping 7")
            seen = engine.expect("pong 7\n")
            self.assertRegex(seen, r"^move \S+\npong 7\n$")
            self.assertEqual(engine.finish(), 0)

    def test_new_result_and_quit_stop_without_a_move(self):
        for word in ("new", "result 1-0 {White wins}", "quit"):
            with self.subTest(word=word), Tarvix("-x") as engine:
                engine_search(engine, "easy", "post")
                wait_for_thinking(engine)
                engine.send(word)
                if word == "quit":
                    self.assertEqual(engine.wait(PROMPTLY), 0)
                else:
                    engine.sync(timeout=PROMPTLY)
                self.assertNotRegex(engine.output, MOVE)
                if word == "new":
                    # A new game stands: White's first move is legal again and answered.
                    engine.send("st 1", "e2e4")
                    engine.expect(MOVE)
                    self.assertNotIn("Illegal", engine.output)
                engine.close_stdin()
                engine.wait()

    def test_force_stops_the_search_and_still_moves(self):
        with Tarvix("-x") as engine:
            engine_search(engine, "easy")
            time.sleep(0.5)
            engine.send("force")
            engine.expect(MOVE, timeout=PROMPTLY)
            # Force mode: Black's reply is recorded, the engine stays quiet.
            engine.send("e7e5")
            self.assertEqual(engine.sync(), "")
            self.assertEqual(engine.finish(), 0)

    def test_other_lines_are_dropped_without_a_reply(self):
        with Tarvix("-x") as engine:
            engine_search(engine, "easy")
            time.sleep(0.3)
            engine.send("time 500", "otim 500", "zz", "e7e5", "level 1 1 1", "?")
            seen = expect_move(engine)
            self.assertRegex(seen, r"^move \S+\n$")
            # The move line was dropped too: Black is still to move, so e7e5 is legal.
            engine.send("force", "e7e5")
            self.assertEqual(engine.sync(), "")
            self.assertEqual(engine.finish(), 0)

    def test_post_and_nopost_act_at_once(self):
        with Tarvix("-x") as engine:
            engine_search(engine, "easy", "nopost")
            time.sleep(0.3)
            engine.send("post")
            wait_for_thinking(engine)
            engine.send("nopost")
            time.sleep(0.5)  # the poll has seen it long before this
            quiet_from = len(engine.output)
            engine.send("?")
            engine.expect(MOVE, timeout=PROMPTLY)
            self.assertRegex(engine.output[quiet_from:], r"^(move \S+\n)?$")
            self.assertEqual(engine.finish(), 0)

    def test_easy_and_hard_during_the_search_decide_on_pondering(self):
        for word, ponders in (("easy", False), ("hard", True)):
            with self.subTest(word=word), Tarvix("-x") as engine:
                opposite = "hard" if word == "easy" else "easy"
                engine.send("xboard", "post", opposite, "st 1", "go")
                time.sleep(0.3)
                engine.send(word)
                engine.expect(MOVE, timeout=PROMPTLY)
                time.sleep(1.0)
                self.assertEqual(bool(PONDER_LINE.search(engine.unread())), ponders,
                                 engine.unread())
                engine.finish()


class Pondering(unittest.TestCase):
    def test_console_line_is_answered_while_pondering(self):
        with Tarvix("-p") as engine:
            engine.expect_banner()
            engine.send("st 1", "e2e4")
            engine.expect("\nMy move is : ")
            # The prompt, then the search on White's time shows the opponent's move first.
            engine.expect(re.compile(r"\r *\d+\.\s+-?[\d.]+\s+-?\d+\s+\d+\t \(\S+\)"))
            sent = time.monotonic()
            engine.send("version")
            engine.expect(VERSION_LINE, timeout=PROMPTLY)
            self.assertLess(time.monotonic() - sent, PROMPTLY)
            engine.sync()
            self.assertEqual(engine.finish(), 0)

    def test_ponder_search_feeds_hint(self):
        with Tarvix("-x") as engine:
            start_pondering(engine)
            time.sleep(0.5)
            # "easy" ends this search on the opponent's time and starts no other.
            engine.send("easy")
            engine.sync()
            guessed = re.findall(r"\((\S+)\)", engine.output)
            # Repeated hints give the same move and never fill the move store.
            engine.send(*["hint"] * 300)
            hints = engine.sync()
            hint = hints[len("Hint: "):hints.index("\n")]
            self.assertEqual(hints, ("Hint: %s\n" % hint) * 300)
            self.assertIn(hint, guessed)
            self.assertEqual(engine.finish(), 0)

    def test_dot_outside_analysis_lets_pondering_go_on(self):
        # Any line stops the search on the opponent's time; a "." means nothing here, so
        # that search starts again.
        with Tarvix("-x") as engine:
            start_pondering(engine)
            engine.expect(re.compile(r"^3 -?\d+ \d+ \d+  \(\S+\)", re.M))
            engine.send(".")
            engine.expect(re.compile(r"^1 -?\d+ \d+ \d+  \(\S+\)", re.M), timeout=PROMPTLY)
            self.assertNotIn("Error", engine.output)
            self.assertEqual(engine.finish(), 0)

    def test_interrupt_while_pondering_leaves_the_next_search_alone(self):
        with Tarvix("-x") as engine:
            start_pondering(engine)
            engine.interrupt()
            time.sleep(0.3)
            engine.send("e7e5")
            seen = expect_move(engine)
            # The engine's own search ran to its time, iterations and all.
            self.assertGreater(len(XBOARD_LINE.findall(seen)), 2, seen)
            engine.send("easy")
            self.assertNotIn("Illegal", engine.sync())
            self.assertEqual(engine.finish(), 0)


class Analysis(unittest.TestCase):
    def test_dot_prints_one_status_line(self):
        with Tarvix("-x") as engine:
            engine.send("xboard", "new", "analyze")
            wait_for_thinking(engine)
            for _ in range(3):
                engine.send(".")
                engine.expect(STATUS, timeout=PROMPTLY)
            time.sleep(0.3)
            engine.send("exit")
            engine.sync()
            self.assertEqual(len(STATUS.findall(engine.output)), 3)
            self.assertEqual(engine.finish(), 0)

    def test_moves_are_recorded_and_analysed(self):
        with Tarvix("-x") as engine:
            engine.send("xboard", "new", "analyze")
            wait_for_thinking(engine)
            engine.send("e2e4")
            # Black to move now: the analysis shows Black's moves, and nothing is played.
            engine.expect(re.compile(r"^1 -?\d+ \d+ \d+  (Nc6|Nf6|e5|d5|c5|e6|d6|c6|g6|Na6|"
                                     r"Nh6|a6|a5|b6|b5|f6|f5|g5|h6|h5)\b", re.M))
            engine.send("exit", "force", "e7e5")
            self.assertNotIn("Illegal", engine.sync())
            self.assertNotRegex(engine.output, MOVE)
            self.assertEqual(engine.finish(), 0)

    def test_exit_restores_the_earlier_mode(self):
        with Tarvix("-x") as engine:
            # A second "analyze" while analysing changes nothing.
            engine.send("xboard", "new", "easy", "nopost", "st 1", "analyze", "analyze")
            wait_for_thinking(engine)
            engine.send("exit")
            engine.sync()
            quiet_from = len(engine.output)
            # Thinking output and force mode are off again, and so is pondering.
            engine.send("e2e4")
            engine.expect(MOVE)
            time.sleep(0.5)
            self.assertRegex(engine.output[quiet_from:], r"^move \S+\n$")
            engine.send("exit")
            self.assertEqual(engine.wait(), 0)

    def test_dot_outside_an_analysis_search_is_ignored(self):
        with Tarvix("-x") as engine:
            engine.expect_banner()
            engine.send("xboard", ".", " .", "..")
            self.assertEqual(engine.sync(), "Error (unknown command): .\n")
            # Mate in one: the analysis ends by itself; "." then starts nothing again.
            engine.send("setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -", "analyze")
            engine.expect(re.compile(r"^\d+ 9999 \d+ \d+  Ra8#\n", re.M))
            time.sleep(0.3)
            lines = len(XBOARD_LINE.findall(engine.output))
            engine.send(".", ".", ".", "exit")
            engine.sync()
            self.assertEqual(len(XBOARD_LINE.findall(engine.output)), lines)
            self.assertNotIn("Error", engine.output.replace("Error (unknown command): .\n", ""))
            self.assertEqual(engine.finish(), 0)

    def test_finished_position_announces_its_result_once(self):
        with Tarvix("-x") as engine:
            engine.send("xboard", "setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -", "analyze",
                        "a1a8")
            engine.expect("1-0 {computer loses as black}\n")
            engine.send(".", "hint", "post", ".", "hard", "ping 1", ".")
            engine.sync()
            self.assertEqual(engine.output.count("1-0 {"), 1, engine.output)
            # Taking the mate back analyses the earlier position again.
            engine.send("undo")
            engine.expect(re.compile(r"^\d+ 9999 \d+ \d+  Ra8#\n", re.M))
            engine.send("exit")
            engine.sync()
            self.assertEqual(engine.finish(), 0)


if __name__ == "__main__":
    main()
