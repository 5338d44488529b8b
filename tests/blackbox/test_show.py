"""The "show" diagnostics: evaluation by term, pins, generator move lists and the game."""

import re
import unittest

from tarvix_driver import Tarvix, main

EMPTY_ROW = ". . . . . . . . \n"


def shown(word, setup=()):
    """What "show WORD" prints in engine mode after the setup lines, with the engine in force
    mode so that it never answers a move."""
    with Tarvix("-x") as engine:
        engine.send("force", *setup)
        engine.sync()
        engine.send("show " + word if word else "show")
        text = engine.sync()
        engine.send("quit")
        assert engine.wait() == 0
        return text


class ShowEvaluation(unittest.TestCase):
    def test_start_position_term_by_term(self):
        # White is the searching side before any search, so only White's eight unmoved
        # pawns cost it 10.
        expected = (
            "White:  Mat:3600/4400  P:0  N:10  B:37  R:17  Q:25  K:26  Dev:-40  h:0 x:0\n"
            "Black:  Mat:3600/4400  P:10  N:10  B:37  R:17  Q:25  K:26  Dev:-40  h:0 x:0\n"
            "Phase: 1\tscore = -10\n"
            "\n")
        self.assertEqual(shown("eval"), expected)
        self.assertEqual(shown("score"), expected)

    def test_lone_knight_cannot_win(self):
        # The engine plays Black and has no queen: -25 for it alone.
        self.assertEqual(
            shown("eval", ["setboard 4k3/8/8/8/8/8/8/1N2K3 w - - 0 1"]),
            "White:  Mat: 350/ 350  P:0  N:5  B:0  R:0  Q:0  K:43  Dev:-16  h:0 x:0\n"
            "Black:  Mat:   0/   0  P:0  N:0  B:0  R:0  Q:-25  K:43  Dev:-8  h:0 x:0\n"
            "Phase: 8\tscore = 0\n"
            "\n")

    def test_hung_pieces_and_captures(self):
        # Black is in check and its knight is attacked by a pawn.
        text = shown("eval", ["setboard 4k2R/8/8/3n4/4P3/8/8/5K2 b - - 0 1"])
        self.assertRegex(text, r"\nBlack:  Mat: 350/ 350 .* h:2 x:0\n")
        self.assertRegex(text, r"^White:  Mat: 550/ 650 .* h:0 x:0\n")
        text = shown("eval", ["e4", "d5", "exd5", "Qxd5"])
        self.assertRegex(text, r"^White:  Mat:3600/4300 .* x:1\nBlack:  Mat:3600/4300 .* x:1\n")


class ShowPins(unittest.TestCase):
    def test_start_position_has_no_pin(self):
        self.assertEqual(shown("pin"), "\n" + EMPTY_ROW * 8 + "\n")

    def test_pinned_men_of_both_colours(self):
        text = shown("pin", ["setboard 4k3/4n3/8/8/b7/1N6/8/3KR3 w - - 0 1"])
        self.assertEqual(
            text,
            "\n" + EMPTY_ROW + ". . . . 1 . . . \n" + EMPTY_ROW * 3 + ". 1 . . . . . . \n" +
            EMPTY_ROW * 2 + "\n")


class ShowMoveLists(unittest.TestCase):
    IN_CHECK = "setboard 4r1k1/8/8/8/8/8/3P4/R3K3 w Q - 0 1"

    def test_all_moves_in_check_include_illegal_ones(self):
        self.assertEqual(
            shown("moves", [self.IN_CHECK]),
            "  Kd1   0\t  Kf1   0\t  Ke2 -2000\t  Kf2   0\t  Rb1   0\t\n"
            "  Rc1   0\t  Rd1   0\t  Ra2   0\t  Ra3   0\t  Ra4   0\t\n"
            "  Ra5   0\t  Ra6   0\t  Ra7   0\t  Ra8 -550\t   d3   0\t\n"
            "   d4   0\t\n"
            "No. of moves generated = 16\n")

    def test_escapes_and_legal_lists(self):
        self.assertEqual(shown("escape", [self.IN_CHECK]),
                         "  Kd1   0\t  Kf1   0\t  Kf2   0\t\nNo. of moves generated = 3\n")
        self.assertEqual(shown("capture", [self.IN_CHECK]), "\nNo. of moves generated = 0\n")
        self.assertEqual(shown("noncapture", [self.IN_CHECK]),
                         "  Kd1   0\t  Kf1   0\t  Kf2   0\t\nNo. of moves generated = 3\n")
        self.assertEqual(shown("escape"), "\nNo. of moves generated = 0\n")

    def test_captures_are_filtered_and_valued(self):
        position = "setboard 4k3/8/8/8/8/8/3r4/4K2R w K - 0 1"
        self.assertEqual(shown("capture", [position]),
                         " Kxd2 550\t\nNo. of moves generated = 1\n")
        text = shown("moves", [position])
        self.assertIn("  Kd1 -2000\t", text)
        self.assertIn(" Rh8+   0\t  O-O   0\t\n", text)
        self.assertTrue(text.endswith("\nNo. of moves generated = 15\n"), text)

    def test_start_position_lists_twenty_quiet_moves(self):
        text = shown("moves")
        self.assertTrue(text.startswith("  Na3   0\t  Nc3   0\t  Nf3   0\t  Nh3   0\t   a3   0\t\n"),
                        text)
        self.assertEqual(len(re.findall(r"\S+ +0\t", text)), 20)
        self.assertTrue(text.endswith("\n\nNo. of moves generated = 20\n"), text)


class ShowGame(unittest.TestCase):
    def test_moves_in_two_columns(self):
        self.assertEqual(shown("game", ["e4", "e5", "Nf3"]),
                         "      White   Black\n"
                         "  1.  e4      e5     \n"
                         "  2.  Nf3            \n"
                         "\n")
        self.assertEqual(shown("game", ["e4", "e5"]),
                         "      White   Black\n  1.  e4      e5     \n\n")

    def test_game_begun_by_black(self):
        position = "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
        self.assertEqual(shown("game", [position, "e5"]),
                         "      White   Black\n  1.          e5     \n\n")
        self.assertEqual(shown("game", [position, "e5", "Nf3", "Nc6"]),
                         "      White   Black\n"
                         "  1.          e5     \n"
                         "  2.  Nf3     Nc6    \n"
                         "\n")

    def test_no_move_prints_nothing(self):
        self.assertEqual(shown("game"), "")


class OtherWords(unittest.TestCase):
    def test_words_that_print_nothing(self):
        for word in ["time", "", "bogus", "evaluation"]:
            self.assertEqual(shown(word, ["e4"]), "", word)

    def test_ratings_and_board(self):
        self.assertEqual(shown("rating"), "My rating = 0\nOpponent rating = 0\n")
        board = shown("board")
        self.assertIn("r n b q k b n r \np p p p p p p p \n", board)
        self.assertIn("P P P P P P P P \nR N B Q K B N R \n", board)


if __name__ == "__main__":
    main()
