"""Game control: take-backs that bring back the exact earlier position, force and go, the
sides the engine plays and the side to move, hints, and the end of a game."""

import re
import unittest

from tarvix_driver import (PROMPT, Tarvix, after_banner, console_output, engine_output, main,
                           run_script)

DIAGRAM = re.compile(r"\n(?:white|black)  [KQkq]*(?:  [a-h][36])?\n"
                     r"(?:(?:[.PNBRQKpnbrqk] ){8}\n){8}\n")
MOVE = re.compile(r"^move ([a-h][1-8])([a-h][1-8])[qrbn]?$", re.M)
NO_UNDO = "No moves to undo! \n"
BACK_RANK_MATE = "setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -"


def diagrams(*lines):
    """The board diagrams that a console run in force mode draws, in order."""
    return DIAGRAM.findall(console_output("force", *lines, "quit"))


def prompts(*lines):
    """The prompts of a console run: one before each line read, "quit" included."""
    stdout, _ = run_script(list(lines) + ["quit"])
    return [m.group(0) for m in PROMPT.finditer(stdout)]


class TakeBack(unittest.TestCase):
    # Each line reaches a position that a take-back must restore exactly: castling rights,
    # an en-passant square, a capture, a promotion, castling itself.
    GAMES = [
        ["e2e4", "d7d5", "e4e5", "f7f5", "e5f6"],  # en passant, then its capture
        ["e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"],  # castling
        ["e2e4", "d7d5", "e4d5", "d8d5"],  # captures
        ["setboard 4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8q"],  # promotion
        ["e2e4", "e7e5", "e1e2"],  # a king move that costs the rights
    ]

    def test_undo_restores_each_earlier_position(self):
        for game in self.GAMES:
            with self.subTest(game=game):
                setup = [line for line in game if line.startswith("setboard")]
                moves = [line for line in game if not line.startswith("setboard")]
                before = diagrams(*setup, "show board", *moves)
                self.assertEqual(len(before), len(moves) + 1)
                undone = diagrams(*setup, *moves, *["undo"] * len(moves))
                # Every undo draws the board: the positions come back in reverse order.
                self.assertEqual(undone[len(moves):], before[-2::-1])

    def test_remove_takes_back_a_move_of_each_side(self):
        for game in self.GAMES[:3]:
            with self.subTest(game=game):
                before = diagrams("show board", *game)
                after = diagrams(*game, "remove", "show board")
                self.assertEqual(after[-1], before[-3])
                self.assertEqual(after[-2], before[-3])  # "remove" draws the board too

    def test_take_backs_after_switch(self):
        # After "switch" the side to move made the last move: it is still that move's mover
        # that takes it back, and the earlier position comes back whole.
        cases = [
            (["e2e4", "switch", "undo"], ["show board"]),
            (["e2e4", "e7e5", "switch", "undo"], ["e2e4", "show board"]),
            (["e2e4", "e7e5", "switch", "remove"], ["show board"]),
            (["e2e4", "d7d5", "e4d5", "switch", "undo", "undo"], ["e2e4", "show board"]),
        ]
        for lines, earlier in cases:
            with self.subTest(lines=lines):
                self.assertEqual(diagrams(*lines, "show board")[-1], diagrams(*earlier)[-1])
        # The engine then searches a sound position for the side the undo left to move.
        output = engine_output("easy", "sd 2", "force", "e2e4", "switch", "undo", "go")
        self.assertIn(MOVE.search(output).group(1)[1], "12", output)

    def test_taken_back_move_can_be_played_again(self):
        output = console_output("force", "e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "undo", "e5f6",
                         "remove", "remove", "remove", "d2d4", "quit")
        self.assertNotIn("Illegal", output)
        self.assertTrue(output.endswith("1. d2d4\n" + DIAGRAM.findall(output)[-1]), output)

    def test_nothing_to_take_back(self):
        output = console_output("undo", "remove", "quit")
        # "undo" still draws the unchanged board; "remove" only says so.
        self.assertRegex(output, "^" + re.escape(NO_UNDO) + DIAGRAM.pattern + re.escape(NO_UNDO)
                         + "$")
        # In xboard mode only "remove" says so.
        self.assertEqual(engine_output("undo", "remove", "ping 1"), NO_UNDO + "pong 1\n")

    def test_remove_with_one_move_made_draws_no_board(self):
        output = console_output("force", "e2e4", "remove", "show board", "quit")
        shown = DIAGRAM.findall(output)
        self.assertEqual(len(shown), 2)  # after e2e4 and for "show board"
        self.assertTrue(shown[1].startswith("\nwhite  KQkq\n"), shown[1])

    def test_xboard_take_backs_print_nothing(self):
        self.assertEqual(engine_output("force", "e2e4", "e7e5", "undo", "remove", "ping 1"),
                         "pong 1\n")


class Sides(unittest.TestCase):
    def test_go_moves_for_the_side_to_move(self):
        output = engine_output("easy", "sd 2", "go", "ping 1")
        self.assertIn(MOVE.search(output).group(1)[1], "12")  # White's first move
        output = engine_output("easy", "sd 2", "force", "e2e4", "go", "ping 1", "d2d4", "ping 2")
        moves = MOVE.findall(output)
        # Black moved after "go", and again after White's next move.
        self.assertEqual(len(moves), 2, output)
        self.assertTrue(all(source[1] in "78" for source, _ in moves), output)

    def test_force_records_without_replies(self):
        self.assertEqual(engine_output("easy", "force", "e2e4", "e7e5", "g1f3", "ping 1"),
                         "pong 1\n")

    def test_white_and_black_set_the_side_to_move(self):
        white_1, black_1 = "White (1) : ", "Black (1) : "
        cases = [
            # With the engine's side to move, the game starts afresh with the other side
            # to move; otherwise only the engine's side changes.
            (["white"], [white_1, white_1]),
            (["black"], [white_1, black_1]),
            (["force", "e2e4", "white"], [white_1, white_1, black_1, white_1]),
            (["force", "e2e4", "black"], [white_1, white_1, black_1, black_1]),
        ]
        for lines, expected in cases:
            with self.subTest(lines=lines):
                self.assertEqual(prompts(*lines), expected)

    def test_engine_answers_for_its_side_after_white_and_black(self):
        # "black" with White to move: Black moves next and the engine answers as White,
        # force mode or not.
        output = engine_output("easy", "sd 2", "force", "black", "e7e5", "ping 1")
        (source, _), = MOVE.findall(output)
        self.assertIn(source[1], "12")
        # "white" with Black to move: White moves next and the engine answers as Black.
        output = engine_output("easy", "sd 2", "force", "d2d4", "white", "e2e4", "ping 1")
        (source, _), = MOVE.findall(output)
        self.assertIn(source[1], "78")
        self.assertNotIn("Illegal", output)

    def test_switch_names_the_side_to_move_in_every_mode(self):
        self.assertEqual(engine_output("switch", "switch", "switch"),
                         "Black to move\nWhite to move\nBlack to move\n")
        output = console_output("force", "e2e4", "switch", "d2d4", "switch", "show board", "quit")
        self.assertEqual(output.count("White to move\n"), 2, output)
        self.assertNotIn("Illegal", output)
        # The en-passant square of d2d4 went with the switch.
        self.assertTrue(DIAGRAM.findall(output)[-1].startswith("\nwhite  KQkq\n"), output)


class Hints(unittest.TestCase):
    def test_hint_messages(self):
        # No search has left a move yet.
        self.assertEqual(console_output("hint", "quit"), "No hint available at this time\n")
        self.assertEqual(engine_output("hint", "ping 1"), "pong 1\n")
        # After a finished game.
        mated = [BACK_RANK_MATE, "sd 2", "easy", "go", "ping 1", "hint"]
        self.assertTrue(console_output(*mated, "quit").endswith("The game is over.\n"))
        self.assertTrue(engine_output(*mated, "ping 2").endswith("1-0 {computer wins as white}\n"
                                                          "pong 1\npong 2\n"))

    def test_hint_names_a_legal_move_of_the_side_to_move(self):
        # "ping" waits for the move, so the hints do not arrive during the search.
        output = engine_output("easy", "sd 3", "go", "ping 1", "hint", "hint")
        hints = re.findall(r"^Hint: (\S+)\n", output, re.M)
        self.assertEqual(len(hints), 2, output)
        self.assertEqual(hints[0], hints[1])
        # It is Black's move: a Black reply in SAN from the starting ranks.
        self.assertRegex(hints[0], r"^(N[acfh]6|[a-h][56])$")


class GameEnd(unittest.TestCase):
    def test_activate_lets_a_finished_game_go_on(self):
        # After the mate the engine does not move; "activate" only clears the end mark.
        with Tarvix("-x") as engine:
            engine.send("xboard", "easy", "sd 2", BACK_RANK_MATE, "go")
            engine.expect("1-0 {computer wins as white}\n")
            engine.send("activate", "go")
            engine.expect("1-0 {computer loses as black}\n")
            self.assertEqual(engine.finish(), 0)

    def test_exit_outside_analysis_quits(self):
        stdout, status = run_script(["exit", "version"], args=["-x"])
        self.assertEqual(status, 0)
        self.assertEqual(after_banner(stdout), "")


if __name__ == "__main__":
    main()
