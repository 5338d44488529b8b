"""Command-line options, the version line, the usage text and the exit statuses."""

import re
import unittest

from tarvix_driver import Tarvix, binary_path, main, run

VERSION = "Tarvix Chess 5.07.9b_QM\n"
USAGE = (
    "\n"
    " Usage: %s [OPTION]\n"
    "\n"
    " -h, --help         display this help and exit\n"
    " -v, --version      display version information and exit\n"
    "\n"
    " -x, --xboard       start in engine mode\n"
    " -p, --post   \t   start up showing thinking\n"
    " -e, --easy   \t   disable thinking in opponents time\n"
    " -m, --manual  \t   enable manual mode\n"
    " -s size, --hashsize=size   specify hashtable size in slots\n"
    "\n"
    " Options xboard and post are accepted without leading dashes\n"
    " for backward compatibility\n"
    "\n")
HASH_ERROR = "Hashsize out of Range or Invalid\n"


def usage():
    return USAGE % binary_path()


class EarlyExits(unittest.TestCase):
    def check(self, args, stdout, status):
        outcome = run(args)
        self.assertEqual((outcome.stdout, outcome.status), (stdout, status), outcome)

    def test_version(self):
        for args in (["-v"], ["--version"], ["-v", "-v"]):
            with self.subTest(args=args):
                self.check(args, VERSION, 0)

    def test_version_in_engine_mode_is_chess(self):
        for args in (["-x", "-v"], ["--xboard", "-v"], ["xboard", "-v"], ["-v", "xboard"]):
            with self.subTest(args=args):
                self.check(args, "Chess\n", 0)

    def test_version_wins_over_usage(self):
        for args in (["-v", "-h"], ["-h", "-v"], ["-v", "-q"], ["--help", "--version"]):
            with self.subTest(args=args):
                self.check(args, VERSION, 0)

    def test_help_prints_version_and_usage(self):
        for args in (["-h"], ["--help"], ["-h", "-p"]):
            with self.subTest(args=args):
                self.check(args, VERSION + usage(), 1)

    def test_usage_in_engine_mode_follows_chess(self):
        self.check(["-x", "-h"], "Chess\n" + usage(), 1)

    def test_bad_options_print_usage(self):
        cases = [["-q"], ["--nosuch"], ["-s"], ["--hashsize"], ["-D"], ["--debugfile"],
                 ["-e", "-z", "-m"]]
        for args in cases:
            with self.subTest(args=args):
                outcome = run(args)
                self.assertEqual((outcome.stdout, outcome.status), (VERSION + usage(), 1), outcome)
                self.assertNotEqual(outcome.stderr, "", "getopt_long explains the bad option")

    def test_empty_option_argument_is_missing(self):
        for args in (["-s", ""], ["--hashsize="], ["-D", ""]):
            with self.subTest(args=args):
                self.check(args, VERSION + usage(), 1)

    def test_bad_hash_size_prints_only_the_error(self):
        cases = [["-s", "12x"], ["-s", "99999999999999999999"], ["--hashsize=1e3"],
                 ["-s", "-99999999999999999999"], ["-x", "-s", "5 "], ["-v", "-s", "x"],
                 ["-s", "1024", "-s", "abc"]]
        for args in cases:
            with self.subTest(args=args):
                self.check(args, HASH_ERROR, 1)


class AcceptedOptions(unittest.TestCase):
    """Options that start the program normally: it prompts (or not, in engine mode),
    answers ping and ends with status 0 at end of input."""

    def session(self, args, prompt):
        with Tarvix(*args) as engine:
            first = "Chess\n" if prompt is None else VERSION
            engine.expect(first)
            if prompt is not None:
                engine.expect(prompt)
            engine.send("ping 1")
            engine.expect("pong 1\n")
            self.assertEqual(engine.finish(), 0)
            return engine.output

    def test_console_options(self):
        cases = [[], ["-e"], ["-p"], ["post"], ["--post", "--easy"], ["-m"], ["--manual"],
                 ["-D", "file"], ["--debugfile=file"], ["--debugfile", "x", "-D", "y"],
                 ["-s", "0"], ["-s", "5000"], ["--hashsize=5000"], ["-s", "-7"],
                 ["XBOARD"], ["xboardx"], ["Post"], ["extra", "words"]]
        for args in cases:
            with self.subTest(args=args):
                self.session(args, "White (1) : ")

    def test_hash_size_sets_the_table(self):
        def banner(args):
            with Tarvix(*args) as engine:
                text = engine.expect_banner()
                self.assertEqual(engine.finish(), 0)
                return text

        for args, slots in ((["-s", "5000"], 4096), (["--hashsize=5000"], 4096),
                            (["--hashsize", "8192"], 8192), (["-s", "-3"], 1024),
                            (["-s", "100", "-s", "2048"], 2048)):
            with self.subTest(args=args):
                text = banner(args)
                self.assertIn("Transposition table:  Entries=%dK Size=%dK\n"
                              % (slots // 1024, slots * 48 // 1024), text)
        self.assertEqual(banner(["-s", "0"]), banner([]))

    def test_post_shows_thinking_from_the_start(self):
        thinking = re.compile(r"^\d+ -?\d+ \d+ \d+ ", re.MULTILINE)
        for args, shown in ((["-x", "-p"], True), (["-x", "--post"], True),
                            (["xboard", "post"], True), (["-x"], False), (["-x", "Post"], False)):
            with self.subTest(args=args):
                outcome = run(args, ["sd 2", "go"])
                self.assertEqual(outcome.status, 0, outcome)
                self.assertIn("\nmove ", outcome.stdout)
                self.assertEqual(bool(thinking.search(outcome.stdout)), shown, outcome)

    def test_manual_starts_in_force_mode(self):
        for args, replies in ((["-x", "-m"], False), (["-x", "--manual"], False), (["-x"], True)):
            with self.subTest(args=args), Tarvix(*args) as engine:
                engine.send("e2e4")
                self.assertEqual("move " in engine.sync(), replies)
                self.assertEqual(engine.finish(), 0)

    def test_engine_mode_options(self):
        for args in (["-x"], ["--xboard"], ["xboard"], ["xboard", "post"], ["-x", "-e", "-m"]):
            with self.subTest(args=args):
                output = self.session(args, None)
                self.assertEqual(output, "Chess\npong 1\n")


if __name__ == "__main__":
    main()
