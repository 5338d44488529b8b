"""Move text typed at the prompt: the notations the reader accepts, its reports, and the
board diagram drawn after a move."""

import re
import unittest

from tarvix_driver import Tarvix, main

PROMPT = re.compile(r"(White|Black) \(\d+\) : ")
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
PROMOTION = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"
TWO_KNIGHTS = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1"
TWO_ROOKS = "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1"
AFTER_E4_D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2"

DIAGRAM_AFTER_E4 = (
    "\n"
    "black  KQkq  e3\n"
    "r n b q k b n r \n"
    "p p p p p p p p \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . P . . . \n"
    ". . . . . . . . \n"
    "P P P P . P P P \n"
    "R N B Q K B N R \n"
    "\n")


def diagram(fen):
    """The diagram of a position given as FEN fields (placement, side, castling, en passant)."""
    placement, side, rights, ep = fen.split()[:4]
    header = ("white  " if side == "w" else "black  ") + ("" if rights == "-" else rights)
    if ep != "-":
        header += "  " + ep
    rows = []
    for rank in placement.split("/"):
        cells = ""
        for c in rank:
            cells += ". " * int(c) if c.isdigit() else c + " "
        rows.append(cells + "\n")
    return "\n" + header + "\n" + "".join(rows) + "\n"


class Console:
    """A console session in force mode, so the engine records moves without replying."""

    def __init__(self, test):
        self.engine = Tarvix("-m")
        test.addCleanup(self.engine.close)
        self.engine.expect_banner()

    def reply(self, fen, text):
        """What the program prints, prompts left out, for text typed in the position fen."""
        self.engine.send("setboard " + fen, text)
        return PROMPT.sub("", self.engine.sync())


class AcceptedNotations(unittest.TestCase):
    # (position, typed text, the position after the move)
    CASES = [
        (START, "e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"),
        (START, "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"),
        (START, "e4!?", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"),
        (START, "e2e4ab", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"),
        (START, "d4?", "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3"),
        (START, "e3", "rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR b KQkq -"),
        (START, "Nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        (START, "nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        (START, "Nf3!", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        (START, "Nf3?!", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        (START, "g1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        (CASTLING, "O-O", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"),
        (CASTLING, "o-o", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"),
        (CASTLING, "0-0", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"),
        (CASTLING, "O-O+", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"),
        (CASTLING, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"),
        (CASTLING, "O-O-O", "r3k2r/8/8/8/8/8/8/2KR3R b kq -"),
        (CASTLING, "O-O-O#", "r3k2r/8/8/8/8/8/8/2KR3R b kq -"),
        (CASTLING, "0-0-0", "r3k2r/8/8/8/8/8/8/2KR3R b kq -"),
        (CASTLING.replace(" w ", " b "), "O-O", "r4rk1/8/8/8/8/8/8/R3K2R w KQ -"),
        (CASTLING.replace(" w ", " b "), "o-o-o", "2kr3r/8/8/8/8/8/8/R3K2R w KQ -"),
        (PROMOTION, "a7a8q", "Q3k3/8/8/8/8/8/8/4K3 b - -"),
        (PROMOTION, "a7a8Q", "Q3k3/8/8/8/8/8/8/4K3 b - -"),
        (PROMOTION, "a8=Q", "Q3k3/8/8/8/8/8/8/4K3 b - -"),
        (PROMOTION, "a8Q", "Q3k3/8/8/8/8/8/8/4K3 b - -"),
        (PROMOTION, "a8=N", "N3k3/8/8/8/8/8/8/4K3 b - -"),
        (PROMOTION, "a7a8r", "R3k3/8/8/8/8/8/8/4K3 b - -"),
        (TWO_KNIGHTS, "Nbd2", "4k3/8/8/8/8/5N2/3N4/4K3 b - -"),
        (TWO_KNIGHTS, "N1d2", "4k3/8/8/8/8/5N2/3N4/4K3 b - -"),
        (TWO_KNIGHTS, "Nfd2", "4k3/8/8/8/8/8/3N4/1N2K3 b - -"),
        (TWO_KNIGHTS, "N3d2", "4k3/8/8/8/8/8/3N4/1N2K3 b - -"),
        (TWO_ROOKS, "R1a3", "4k3/8/8/R7/8/R7/8/4K3 b - -"),
        (TWO_ROOKS, "R5a3", "4k3/8/8/8/8/R7/8/R3K3 b - -"),
        # Both squares of the move, as SAN writes it when three men of a kind reach one.
        (START, "Ng1f3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -"),
        ("4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1xb2", "4k3/8/8/8/8/Q7/1Q6/2Q1K3 b - -"),
        (AFTER_E4_D5, "exd5", "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -"),
        (AFTER_E4_D5, "ed5", "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -"),
        (AFTER_E4_D5, "ed", "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "4k3/8/3P4/8/8/8/8/4K3 b - -"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "ed", "4k3/8/3P4/8/8/8/8/4K3 b - -"),
    ]

    def test_each_text_plays_its_move(self):
        console = Console(self)
        for fen, text, after in self.CASES:
            with self.subTest(fen=fen, text=text):
                # Every case is the first move after its set-up.
                self.assertEqual(console.reply(fen, text), "1. %s\n%s" % (text, diagram(after)))

    def test_diagram_after_a_move(self):
        console = Console(self)
        self.assertEqual(console.reply(START, "e4"), "1. e4\n" + DIAGRAM_AFTER_E4)
        # No rights and no en-passant square: the side word and its two blanks alone.
        self.assertEqual(console.reply("4k3/8/8/8/8/8/8/4K3 b - - 0 1", "Kd7"),
                         "1. Kd7\n\nwhite  \n"
                         + ". . . . . . . . \n" + ". . . k . . . . \n"
                         + ". . . . . . . . \n" * 5 + ". . . . K . . . \n\n")


class Reports(unittest.TestCase):
    def test_texts_that_name_no_move(self):
        console = Console(self)
        cases = [
            (START, "e2-e4", "Illegal move: e2-e4\n"),
            (START, "E4", "Error (unknown command): E4\n"),
            (START, "e3!", "Illegal move: e3!\n"),
            (START, "Nb1f3", "Illegal move: Nb1f3\n"),
            (START, "e2e4a", "Illegal move: e2e4a\n"),
            (START, "bf3", "Error (unknown command): bf3\n"),
            (PROMOTION, "a7a8", "Illegal move: a7a8\n"),
            (PROMOTION, "a8", "Illegal move: a8\n"),
            (AFTER_E4_D5, "exd5!", "Illegal move: exd5!\n"),
            (AFTER_E4_D5, "ed5?", "Error (unknown command): ed5?\n"),
            (AFTER_E4_D5, "exe", "Illegal move: exe\n"),
            (CASTLING.replace("KQkq", "kq"), "O-O", "Illegal move: O-O\n"),
            # A square of the text must be a real one.
            ("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "R1i1", "Illegal move: R1i1\n"),
            ("4k3/8/8/4p3/2PP4/8/8/4K3 w - - 0 1", "cxe5", "Illegal move: cxe5\n"),
            # A pawn capture needs a pawn, castling the king: other men do not stand in.
            ("4k3/8/8/4p3/3B4/8/8/4K3 w - - 0 1", "dxe5", "Illegal move: dxe5\n"),
            ("4k3/8/8/8/8/8/8/3KR3 w - - 0 1", "O-O", "Illegal move: O-O\n"),
        ]
        for fen, text, reply in cases:
            with self.subTest(fen=fen, text=text):
                self.assertEqual(console.reply(fen, text), reply)

    def test_ambiguous_move(self):
        console = Console(self)
        self.assertEqual(console.reply(TWO_KNIGHTS, "Nd2"),
                         "Ambiguous move: Nd2 Nd2\n" + diagram(TWO_KNIGHTS)
                         + "Illegal move: Nd2\n")
        self.assertEqual(console.reply(TWO_KNIGHTS, "N x d2+"),
                         "Ambiguous move: N x d2+ Nd2\n" + diagram(TWO_KNIGHTS)
                         + "Error (unknown command): N x d2+\n")
        two_pawns = "4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - - 0 1"
        self.assertEqual(console.reply(two_pawns, "ed"),
                         "Ambiguous move: ed ed\n" + diagram(two_pawns)
                         + "Error (unknown command): ed\n")

    def test_trial_form(self):
        console = Console(self)
        one_knight = "4k3/p7/8/3p4/8/2N5/8/4K3 w - - 0 1"
        self.assertEqual(console.reply(one_knight, "NxP"),
                         "Trying c3d5: Y  Trying c3a7: N  1. NxP\n"
                         + diagram("4k3/p7/8/3N4/8/8/8/4K3 b - -"))
        two_knights = "4k3/8/8/3p4/8/2N1N3/8/4K3 w - - 0 1"
        self.assertEqual(console.reply(two_knights, "NxP"),
                         "Trying c3d5: Y  Trying e3d5: Y  Ambiguous move: NxP NP\n"
                         + diagram(two_knights) + "Illegal move: NxP\n")
        self.assertEqual(console.reply("4k3/p7/8/8/8/2N5/8/4K3 w - - 0 1", "NxP"),
                         "Trying c3a7: N  Illegal move: NxP\n")

    def test_engine_mode_prints_only_reports(self):
        with Tarvix("-x", "-m") as engine:
            engine.expect_banner()
            engine.send("setboard " + TWO_KNIGHTS, "Nbd2", "Nf6")
            self.assertEqual(engine.sync(), "Illegal move: Nf6\n")
            engine.send("setboard " + TWO_KNIGHTS, "Nd2")
            self.assertEqual(engine.sync(), "Ambiguous move: Nd2 Nd2\n" + diagram(TWO_KNIGHTS)
                             + "Illegal move: Nd2\n")
            self.assertEqual(engine.finish(), 0)


class Setboard(unittest.TestCase):
    def test_setboard_prints_nothing_and_play_goes_on_from_it(self):
        console = Console(self)
        self.assertEqual(console.reply("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "Kd1"),
                         "1. Kd1\n" + diagram("4k3/8/8/3pP3/8/8/8/3K4 b - -"))
        # A malformed text leaves a board that can be played on.
        self.assertEqual(console.reply("4k3/8/8/8/8/8/8/4K2R w KX -", "Rh2"),
                         "1. Rh2\n" + diagram("4k3/8/8/8/8/8/7R/4K3 b - -"))

    def test_an_unreal_en_passant_square_is_dropped(self):
        console = Console(self)
        # d3 with White to move: no double step can have left it, so c2 has no capture.
        self.assertEqual(console.reply("4k3/8/8/8/8/8/2P5/4K3 w - d3 0 1", "cxd3"),
                         "Illegal move: cxd3\n")
        self.assertEqual(console.reply("4k3/8/8/8/8/8/2P5/4K3 w - d3 0 1", "c3"),
                         "1. c3\n" + diagram("4k3/8/8/8/8/2P5/8/4K3 b - -"))


if __name__ == "__main__":
    main()
