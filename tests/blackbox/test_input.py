"""The input thread: the prompt, the hand-off of lines, long lines, end of input, Ctrl-C."""

import re
import time
import unittest

from tarvix_driver import Tarvix, after_banner, main, run, run_script

PROMPT = "White (1) : "
UNKNOWN = "Error (unknown command): %s\n"


class Prompt(unittest.TestCase):
    def test_prompt_follows_each_reply(self):
        stdout, status = run_script(["ping 1", "zz", "ping 2", "quit"])
        self.assertEqual(status, 0)
        self.assertEqual(after_banner(stdout), PROMPT + "pong 1\n" + PROMPT + UNKNOWN % "zz"
                         + PROMPT + "pong 2\n" + PROMPT)

    def test_no_prompt_in_engine_mode(self):
        stdout, status = run_script(["ping 1", "zz", "ping 2"], args=["-x"])
        self.assertEqual((stdout, status), ("Chess\npong 1\n" + UNKNOWN % "zz" + "pong 2\n", 0))

    def test_xboard_command_switches_the_prompt_at_the_next_line(self):
        stdout, status = run_script(["xboard", "ping 1", "xboard off", "ping 2", "xboard on",
                                     "ping 3"])
        self.assertEqual(status, 0)
        self.assertEqual(after_banner(stdout), PROMPT + "pong 1\n" + PROMPT + "pong 2\n" + PROMPT
                         + "pong 3\n")


class LineHandOff(unittest.TestCase):
    def test_end_of_input_is_quit(self):
        for args, expected in (([], PROMPT), (["-x"], "")):
            with self.subTest(args=args):
                stdout, status = run_script([], args=args)
                self.assertEqual((after_banner(stdout), status), (expected, 0))

    def test_end_of_input_in_the_middle_of_a_line(self):
        with Tarvix("-x") as engine:
            engine.send_raw("ping 5")  # no line end: the read ends at end of input
            self.assertEqual(engine.finish(), 0)
            self.assertEqual(engine.output, "Chess\npong 5\n")

    def test_empty_and_blank_lines_are_handed_over(self):
        stdout, status = run_script(["", "   ", "\t \t", "ping 1"], args=["-x"])
        self.assertEqual(stdout, "Chess\n" + UNKNOWN % "" * 3 + "pong 1\n")
        self.assertEqual(status, 0)

    def test_long_line_arrives_in_pieces(self):
        line = "".join(chr(ord("a") + i % 26) for i in range(300))
        stdout, status = run_script([line, "ping 1"], args=["-x"])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, "Chess\n" + UNKNOWN % line[:127] + UNKNOWN % line[127:254]
                         + UNKNOWN % line[254:] + "pong 1\n")

    def test_line_of_exactly_the_buffer_leaves_its_line_end_behind(self):
        line = "q" * 127
        stdout, _ = run_script([line], args=["-x"])
        self.assertEqual(stdout, "Chess\n" + UNKNOWN % line + UNKNOWN % "")

    def test_long_command_line_cut_inside_a_word(self):
        # "ping" with 200 characters: pong gets the first piece's rest, the tail is no command.
        argument = "x" * 200
        stdout, _ = run_script(["ping " + argument], args=["-x"])
        self.assertEqual(stdout, "Chess\npong " + argument[:122] + "\n" + UNKNOWN % argument[122:])

    def test_many_lines_in_one_burst(self):
        lines = ["ping %d" % i for i in range(300)]
        stdout, status = run_script(lines, args=["-x"])
        self.assertEqual(stdout, "Chess\n" + "".join("pong %d\n" % i for i in range(300)))
        self.assertEqual(status, 0)


class Interrupt(unittest.TestCase):
    def test_ctrl_c_does_not_end_the_program(self):
        for args in ([], ["-x"]):
            with self.subTest(args=args), Tarvix(*args) as engine:
                engine.send("ping 0")
                engine.expect("pong 0\n")
                for _ in range(5):
                    engine.interrupt()
                    time.sleep(0.05)
                engine.send("ping 1")
                engine.expect("pong 1\n")
                engine.interrupt()
                engine.send("ping 2")
                engine.expect("pong 2\n")
                self.assertEqual(engine.finish(), 0)
                self.assertEqual(engine.errors, "")


    def test_ctrl_c_stops_a_search(self):
        with Tarvix("-x", "-p") as engine:
            engine.send("st 60", "go")
            engine.expect(re.compile(r"^1 -?\d+ ", re.MULTILINE))  # the search is under way
            engine.interrupt()
            engine.expect(re.compile(r"^move [a-h][1-8][a-h][1-8]\n", re.MULTILINE), timeout=20)
            self.assertEqual(engine.finish(), 0)


class Quit(unittest.TestCase):
    def test_quit_and_exit_end_the_program(self):
        for line in ("quit", "exit", "quit now", "  quit  ", "exit\t"):
            with self.subTest(line=line), Tarvix("-x") as engine:
                engine.send(line)
                self.assertEqual(engine.wait(), 0)  # input stays open: the command ends it
                self.assertEqual(engine.output, "Chess\n")

    def test_lines_after_quit_are_not_read(self):
        outcome = run(["-x"], ["ping 1", "quit", "ping 2"])
        self.assertEqual((outcome.stdout, outcome.status), ("Chess\npong 1\n", 0))


if __name__ == "__main__":
    main()
