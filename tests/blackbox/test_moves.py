"""Moves typed at the prompt or sent by an interface: echo, board, prompt and the record."""

import re
import unittest

from tarvix_driver import Tarvix, after_banner, main, run_script

# Knights out and back: legal for ever and never a capture or a pawn move.
SHUFFLE = ["Nf3", "Nf6", "Ng1", "Ng8"]


class ConsoleMoves(unittest.TestCase):
    def test_force_mode_records_without_replying(self):
        with Tarvix("-m") as engine:
            engine.expect_banner()
            engine.expect("White (1) : ")
            engine.send("e4")
            seen = engine.expect("Black (1) : ")
            self.assertTrue(seen.startswith("1. e4\n"), seen)
            self.assertNotIn("Thinking", seen)
            engine.send("e7e5")
            seen = engine.expect("White (2) : ")
            self.assertTrue(seen.startswith("1. e7e5\n"), seen)
            engine.send("Nf3")
            seen = engine.expect("Black (2) : ")
            self.assertTrue(seen.startswith("2. Nf3\n"), seen)
            self.assertEqual(engine.finish(), 0)

    def test_echo_names_the_trimmed_text_as_typed(self):
        with Tarvix("-m") as engine:
            engine.send("   e2e4  ")
            seen = engine.expect("Black (1) : ")
            self.assertIn("White (1) : 1. e2e4\n", seen)
            self.assertEqual(engine.finish(), 0)

    def test_engine_thinks_after_a_move(self):
        with Tarvix() as engine:
            engine.expect_banner()
            engine.send("d4")
            seen = engine.expect("Thinking...\n")
            self.assertTrue(seen.startswith("White (1) : 1. d4\n"), seen)
            self.assertIn("\nR N B Q K B N R \n", seen)  # the board comes before the search
            engine.expect("\nMy move is : ")
            engine.expect("White (2) : ")  # the prompt follows the engine's reply
            self.assertEqual(engine.finish(), 0)

    def test_illegal_moves_change_nothing(self):
        stdout, status = run_script(["e5", "Ke2", "O-O", "e4"], args=["-m"])
        self.assertEqual(status, 0)
        output = after_banner(stdout)
        self.assertTrue(output.startswith(
            "White (1) : Illegal move: e5\nWhite (1) : Illegal move: Ke2\n"
            "White (1) : Illegal move: O-O\nWhite (1) : 1. e4\n"), output)
        self.assertTrue(output.endswith("Black (1) : "), output)


    def test_new_with_blanks_around_it(self):
        with Tarvix("-m") as engine:
            engine.send("e4")
            engine.expect("Black (1) : ")
            engine.send("   new  \t")
            engine.expect("White (1) : ")
            engine.send("newgame")
            engine.expect("Error (unknown command): newgame\nWhite (1) : ")
            self.assertEqual(engine.finish(), 0)

    def test_longest_move_shaped_lines(self):
        texts = ["a1" * 63 + "a", "N" + "f" * 126, "O-" * 63 + "O", "exd5" + "=Q+" * 41,
                 "e7e8" + "Q" * 123, "0-0-0" + "-0" * 61]
        self.assertTrue(all(len(text) == 127 for text in texts))
        stdout, status = run_script(texts + ["e4"], args=["-x", "-m"])
        self.assertEqual(status, 0)
        # A 127-character line fills the input buffer; its line end follows as an empty line.
        self.assertEqual(after_banner(stdout), "".join(
            "Illegal move: %s\nError (unknown command): \n" % t for t in texts))


class EngineModeMoves(unittest.TestCase):
    def test_move_prints_nothing_in_force_mode(self):
        with Tarvix("-x", "-m") as engine:
            engine.expect_banner()
            engine.send("e2e4", "e7e5", "g1f3")
            self.assertEqual(engine.sync(), "")
            engine.send("e2e4")
            self.assertEqual(engine.sync(), "Illegal move: e2e4\n")
            self.assertEqual(engine.finish(), 0)


    def test_engine_prints_only_its_move(self):
        with Tarvix("-x") as engine:
            engine.expect_banner()
            engine.send("sd 1", "e2e4")
            # "ping" is read during the search and answered after it.
            self.assertRegex(engine.sync(), r"\Amove [a-h][1-8][a-h][1-8]\n\Z")
            self.assertEqual(engine.finish(), 0)


class GameRecord(unittest.TestCase):
    def test_full_record_refuses_moves_and_carries_on(self):
        moves = [SHUFFLE[i % 4] for i in range(600)]
        with Tarvix("-x", "-m") as engine:
            engine.expect_banner()
            engine.send(*moves)
            output = engine.sync(timeout=120)
            answers = output.splitlines()
            self.assertGreater(len(answers), 0, "600 moves cannot all fit with a search line")
            accepted = len(moves) - len(answers)
            self.assertGreater(accepted, 400)
            # The position stays where the record filled up: only its next move is legal.
            next_move = SHUFFLE[accepted % 4]
            self.assertEqual(answers, [("Error (game record full): %s" if m == next_move
                                        else "Illegal move: %s") % m for m in moves[accepted:]])
            # Other lines still work, and the move is still refused.
            engine.send("zz", next_move)
            self.assertEqual(engine.sync(), "Error (unknown command): zz\n"
                             "Error (game record full): %s\n" % next_move)
            self.assertEqual(engine.finish(), 0)


if __name__ == "__main__":
    main()
