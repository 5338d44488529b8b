"""Dispatch of lines: command words, the move-or-error answer, and the protocol replies."""

import unittest

from tarvix_driver import VERSION_LINE, Tarvix, after_banner, binary_path, main, run_script

ILLEGAL = "Illegal move: %s\n"
UNKNOWN = "Error (unknown command): %s\n"
FEATURES = (
    "feature done=0\n"
    "feature myname=\"Tarvix Chess 5.07.9b_QM\"\n"
    "feature setboard=1\n"
    "feature analyze=1\n"
    "feature ping=1\n"
    "feature draw=0\n"
    "feature sigint=0\n"
    "feature memory=1\n"
    "feature nps=1\n"
    "feature variants=\"normal\"\n"
    "feature done=1\n")


def replies(lines, args=("-x",)):
    """What the program prints for lines (in engine mode by default) after its banner."""
    stdout, status = run_script(lines, args=list(args))
    assert status == 0, (stdout, status)
    return after_banner(stdout)


class NotACommand(unittest.TestCase):
    def test_answer_depends_on_the_shape_of_the_text(self):
        # None of these is a legal move in the start position.
        cases = [
            ("e2e5", ILLEGAL), ("a9", UNKNOWN), ("zz", UNKNOWN), ("newgame", UNKNOWN),
            ("Quit", UNKNOWN), ("QUIT", UNKNOWN), ("Ke5", ILLEGAL), ("Kx", ILLEGAL),
            ("Q1", ILLEGAL), ("Rh", ILLEGAL), ("Bi", UNKNOWN), ("P4", UNKNOWN),
            ("K", UNKNOWN), ("b", UNKNOWN), ("hx", ILLEGAL), ("exam", ILLEGAL),
            ("ix", UNKNOWN), ("O-O", ILLEGAL), ("o-o-o", ILLEGAL), ("0-0", ILLEGAL),
            ("O0", UNKNOWN), ("-O", UNKNOWN), ("h8", ILLEGAL), ("a0", UNKNOWN),
            ("quitx", UNKNOWN), ("pingpong", UNKNOWN), ("helpme", UNKNOWN),
            ("e2e5 and more", ILLEGAL), ("xboardoff", UNKNOWN),
        ]
        output = replies([text for text, _ in cases])
        self.assertEqual(output, "".join(reply % text for text, reply in cases))

    def test_message_names_the_trimmed_line(self):
        output = replies(["   zz   top  \t", "\te2e5 "])
        self.assertEqual(output, UNKNOWN % "zz   top" + ILLEGAL % "e2e5")

    def test_blank_lines_name_no_command(self):
        self.assertEqual(replies(["", " ", "\t\t", " \f\v "]), UNKNOWN % "" * 4)


class WordSplitting(unittest.TestCase):
    def test_blanks_around_the_keyword(self):
        output = replies(["  ping 1", "ping\t2", "\t ping   3 4  \t", "ping", "ping   "])
        self.assertEqual(output, "pong 1\npong 2\npong 3 4\npong \npong \n")

    def test_keyword_is_case_sensitive_and_whole(self):
        output = replies(["PING 1", "Ping 2", "pin 3", "pingx 4"])
        self.assertEqual(output, "".join(UNKNOWN % t for t in ("PING 1", "Ping 2", "pin 3",
                                                                   "pingx 4")))


class ProtocolReplies(unittest.TestCase):
    def test_protover_feature_list(self):
        self.assertEqual(replies(["protover 2"]), FEATURES)
        self.assertEqual(replies(["protover"]), FEATURES)

    def test_protover_only_in_engine_mode(self):
        with Tarvix() as engine:
            engine.expect_banner()
            engine.send("protover 2", "protover", "xboard", "protover 1")
            self.assertEqual(engine.sync(), "White (1) : White (1) : White (1) : " + FEATURES)
            self.assertEqual(engine.finish(), 0)

    def test_ping_in_both_modes(self):
        self.assertEqual(replies(["ping 17", "ping abc def", "ping"]),
                         "pong 17\npong abc def\npong \n")
        with Tarvix() as engine:
            engine.send("ping 9")
            engine.expect("White (1) : pong 9\nWhite (1) : ")
            self.assertEqual(engine.finish(), 0)

    def test_edit_is_refused_in_engine_mode_only(self):
        self.assertEqual(replies(["edit"]), "tellusererror command 'edit' not implemented\n")
        with Tarvix() as engine:
            engine.expect_banner()
            engine.send("edit")
            self.assertEqual(engine.sync(), "White (1) : White (1) : ")
            self.assertEqual(engine.finish(), 0)

    def test_ignored_protocol_words(self):
        words = ["?", "accepted", "accepted setboard", "computer", "draw", "random",
                 "rejected usermove", "variant", "variant normal"]
        self.assertEqual(replies(words + ["ping 1"]), "pong 1\n")

    def test_xboard_words(self):
        # Only the word "off" leaves engine mode; anything else, or nothing, enters it.
        cases = [("xboard", True), ("xboard on", True), ("xboard off", False),
                 ("xboard offline", True), ("xboard of", True), ("xboard OFF", True),
                 ("xboard off now", False), ("xboard   off  ", False)]
        for line, engine_mode in cases:
            with self.subTest(line=line), Tarvix() as engine:
                engine.send("xboard off", line, "version")
                expected = "Chess\n" if engine_mode else VERSION_LINE
                engine.expect("White (1) : White (1) : " + ("" if engine_mode else "White (1) : ")
                              + expected)
                self.assertEqual(engine.finish(), 0)


class VersionAndUsage(unittest.TestCase):
    def test_version_command(self):
        self.assertEqual(replies(["version", "xboard off", "version"]),
                         "Chess\nWhite (1) : " + VERSION_LINE + "White (1) : ")

    def test_usage_command(self):
        output = replies(["usage"])
        self.assertTrue(output.startswith("\n Usage: %s [OPTION]\n\n" % binary_path()), output)
        self.assertTrue(output.endswith(" for backward compatibility\n\n"), output)
        self.assertEqual(output.count("\n"), 15)


if __name__ == "__main__":
    main()
