"""PGN games in and out: "pgnload" and "pgnsave", and the "game.log" that "remove" writes.
Every game saved must load back to the same moves."""

import re
import unittest

from epd_fixtures import diagram
from pgn_fixtures import (AFTER_E4, AFTER_E4_E5, SHUFFLE, START_BOARD, PgnTest, default_tags,
                          movetext)
from tarvix_driver import main

# Every kind of tag, an escaped quote, a leading comment, a comment over three CR LF
# lines, a ";" comment, a variation and a numeric annotation; CR LF line ends throughout.
GOLDEN_IN = "\r\n".join([
    '[Event "Club \\"open\\" championship"]',
    '[Site "Oslo NOR"]',
    '[Date "2024.03.07"]',
    '[Round "4.1"]',
    '[White "Carlsen, Magnus"]',
    '[Black "Rival, Ann"]',
    '[Result "1-0"]',
    '[WhiteElo "2830"]',
    '[BlackElo "2410"]',
    '[WhiteTitle "GM"]',
    '[BlackTitle "IM"]',
    '[Custom_Tag "y"]',
    '[SetUp "1"]',
    '[FEN "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"]',
    '',
    '{A leading comment}',
    '1. e4 {first line',
    'second line',
    'third line} e5 2. Nf3 $1 (2. f4 exf4 3. Nf3) Nc6 ; the Spanish comes',
    '3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 1-0',
    ''])

GOLDEN_OUT = "\n".join([
    '[Event "Club \\"open\\" championship"]',
    '[Site "Oslo NOR"]',
    '[Date "2024.03.07"]',
    '[Round "4.1"]',
    '[White "Carlsen, Magnus"]',
    '[Black "Rival, Ann"]',
    '[WhiteELO "2830"]',
    '[BlackELO "2410"]',
    '[Result "1-0"]',
    '[WhiteTitle "GM"]',
    '[BlackTitle "IM"]',
    '[Custom_Tag "y"]',
    '[SetUp "1"]',
    '[FEN "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"]',
    '',
    '',
    '{A leading comment}',
    '',
    '1. e4 ',
    '{first line',
    'second line',
    'third line}',
    'e5 2. Nf3 ',
    '$1 (2. f4 exf4 3. Nf3)',
    'Nc6 ',
    '; the Spanish comes',
    '3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 ',
    '',
    ''])

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
SPANISH = diagram("r1bqk2r/1pppbppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1", "w", "kq")


class LoadAndSave(PgnTest):
    def test_golden_game(self):
        self.assertEqual(self.load(GOLDEN_IN), SPANISH)
        self.assertEqual(self.resaved(GOLDEN_IN), GOLDEN_OUT)

    def test_game_without_tags_takes_the_engine_state(self):
        # After "new" the engine plays Black; the opponent has no name and no rating.
        self.session("e4", "e5", "pgnsave out.pgn")
        self.assertEqual(self.read("out.pgn"), default_tags() + "1. e4 e5 \n\n")

    def test_game_with_no_moves(self):
        self.session("pgnsave out.pgn")
        self.assertEqual(self.read("out.pgn"), default_tags() + "\n\n")

    def test_saves_append(self):
        self.session("e4", "pgnsave out.pgn", "e5", "pgnsave out.pgn")
        self.assertEqual(self.read("out.pgn"),
                         default_tags() + "1. e4 \n\n" + default_tags() + "1. e4 e5 \n\n")

    def test_missing_or_unwritable_name(self):
        self.assertEqual(self.session("pgnsave", "pgnsave   ", "pgnsave no-dir/out.pgn"),
                         ["Invalid filename.\n", "Invalid filename.\n",
                          "Cannot write to file no-dir/out.pgn\n"])

    def test_only_the_first_game_is_loaded(self):
        two = '[Event "one"]\n\n1. e4 1-0\n\n[Event "two"]\n\n1. d4 d5 0-1\n'
        self.assertEqual(self.load(two), AFTER_E4)
        self.session("pgnload game.pgn", "pgnsave out.pgn")
        self.assertIn('[Event "one"]', self.read("out.pgn"))
        self.assertNotIn("two", self.read("out.pgn"))

    def test_a_later_load_replaces_the_game(self):
        self.load('[Event "one"]\n[Black "B"]\n\n{first} 1. e4 {c} 1-0\n', "one.pgn")
        self.load('[Event "two"]\n\n1. d4 0-1\n', "two.pgn")
        self.session("pgnload one.pgn", "pgnload two.pgn", "pgnsave out.pgn")
        saved = self.read("out.pgn")
        self.assertTrue(saved.startswith('[Event "two"]\n'), saved)
        self.assertNotIn("first", saved)
        self.assertIn('[Black "Tarvix Chess 5.07.9b_QM"]', saved)
        self.assertTrue(saved.endswith("\n\n1. d4 \n\n"), saved)

    def test_long_game_is_wrapped_at_80_columns(self):
        sans = (SHUFFLE * 35)[:140]  # 70 moves
        sans[-1] = "Ng8!?"           # a move as written, marks and all
        saved = self.resaved(movetext(sans) + "\n")
        text_lines = saved.split("\n\n")[1].split("\n")  # between the tags and the end
        self.assertGreater(len(text_lines), 8)
        for line in text_lines[:-1]:
            self.assertLessEqual(len(line), 79, line)
            self.assertFalse(line.endswith(" "), line)
        # Cut only at blanks: joined again, the lines give the movetext on one line.
        self.assertEqual(" ".join(text_lines), movetext(sans) + " ")

    def test_numeric_annotation_before_a_variation_reads_back(self):
        # "$4{x}" without a blank is one annotation, as the reader takes it.
        game = ("1. e4 {best by test} e5 2. Nf3 $1 (2. f4 exf4) Nc6 $2 {why?} 3. Bb5 $3 ;ok\n"
                "$4{x}\n*\n")
        self.assertTrue(self.resaved(game).endswith(
            "1. e4 \n{best by test}\ne5 2. Nf3 \n$1 (2. f4 exf4)\nNc6 \n$2 {why?}\n"
            "3. Bb5 \n$3 ;ok\n$4{x}\n\n\n"))
        self.assertEqual(self.load(game), diagram(
            "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R", "b", "KQkq"))


    def test_tag_value_cut_short_by_its_line_end(self):
        # A value that runs to its line end may end in backslashes. Saved as it stands, the
        # closing quote would read as part of it, and the line after the tags (the moves)
        # would be taken for the rest of the tag. (The line after it here is such a rest.)
        for tag, saved_tag in [('[Result "1-0\\', '[Result "1-0"]\n'),
                               ('[Custom "x\\\\', '[Custom "x"]\n'),
                               # 82 characters, the most the reader takes: a blank
                               # in place of the backslash would be one too many.
                               ('[FEN "%s\\' % START_FEN.ljust(81),
                                '[FEN "%s"]\n' % START_FEN.ljust(81))]:
            with self.subTest(tag=tag):
                game = tag + '\n[Site "lost"]\n\n1. e4 e5 *\n'
                self.assertEqual(self.load(game), "\n" + AFTER_E4_E5)  # the line end echoed
                saved = self.resaved(game)
                self.assertIn(saved_tag, saved)
                self.assertTrue(saved.endswith("\n\n1. e4 e5 \n\n"), saved)
                self.assertEqual(self.session("pgnload once.pgn")[0], AFTER_E4_E5)


class StartPositions(PgnTest):
    def test_set_up_position_is_saved_as_fen_and_replayed(self):
        self.session("setboard 4k3/8/8/8/8/8/8/4K2R b K - 0 1", "Kd7", "O-O",
                     "pgnsave out.pgn", "new", "pgnload out.pgn", "pgnsave again.pgn")
        self.assertEqual(self.read("out.pgn"), default_tags(
            extra='[FEN "4k3/8/8/8/8/8/8/4K2R b K - 0 1"]\n') + "1. Kd7 O-O \n\n")
        self.assertEqual(self.read("again.pgn"), self.read("out.pgn"))
        self.assertEqual(self.session("pgnload out.pgn")[0],
                         diagram("8/3k4/8/8/8/8/8/5RK1", "b"))

    def test_black_to_move_after_the_engine_takes_white(self):
        # "black" with White to move makes it Black's turn in the initial setting.
        self.session("black", "force", "e5", "pgnsave out.pgn")
        self.assertEqual(self.read("out.pgn"), default_tags(
            white="Tarvix Chess 5.07.9b_QM", black="",
            extra='[FEN "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"]\n')
            + "1. e5 \n\n")

    def test_fen_too_long_for_the_counters(self):
        # 62 men, every castling right and an en-passant square: the six FEN fields would
        # pass the 82 characters the reader takes, so the four position fields are written.
        fields = ("rnbqkbnr/pppp1ppp/pppp1ppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/RNBQKBNR"
                  " w KQkq e6")
        self.session("setboard " + fields, "pgnsave out.pgn", "new", "pgnload out.pgn",
                     "pgnsave again.pgn")
        self.assertIn('\n[FEN "%s"]\n' % fields, self.read("out.pgn"))
        self.assertEqual(self.read("again.pgn"), self.read("out.pgn"))

    def test_loaded_fen_is_kept_once(self):
        game = '[FEN "4k3/8/8/8/8/8/8/4K2R b K -"]\n\n1... Kd7 2. O-O *\n'
        saved = self.resaved(game)
        self.assertEqual(saved.count("[FEN"), 1)
        self.assertTrue(saved.endswith('[FEN "4k3/8/8/8/8/8/8/4K2R b K -"]\n\n1. Kd7 O-O \n\n'))

    def test_set_up_commands_drop_the_loaded_tags(self):
        for number, setup in enumerate(["setboard 4k3/8/8/8/8/8/8/4K2R w K -",
                                        "epd 4k3/8/8/8/8/8/8/4K2R w K -", "new"]):
            with self.subTest(setup=setup):
                self.load(GOLDEN_IN)
                out = "out%d.pgn" % number
                self.session("pgnload game.pgn", setup, "pgnsave " + out)
                saved = self.read(out)
                self.assertNotIn("Carlsen", saved)
                self.assertNotIn("Title", saved)
                self.assertNotIn("comment", saved)
                self.assertTrue(saved.startswith('[Event ""]\n'), saved)


class GameRecordLimit(PgnTest):
    def test_game_longer_than_the_record(self):
        sans = SHUFFLE * 175  # 700 half-moves
        output = self.load(movetext(sans, "1/2-1/2") + "\n")
        message = re.match(r"Error \(game record full\): (\S+)\n", output)
        self.assertIsNotNone(message, output)
        self.session("pgnload game.pgn", "pgnsave out.pgn")
        saved = self.read("out.pgn")
        kept = [word for word in saved.split("\n\n", 1)[1].split() if not word[0].isdigit()]
        self.assertGreater(len(kept), 400)
        self.assertEqual(kept, sans[:len(kept)])
        self.assertEqual(message.group(1), sans[len(kept)])
        # What was kept loads back whole, and the board is the one after those moves.
        board = output[message.end():]
        self.assertEqual(self.session("pgnload out.pgn")[0], board)


class RemoveWritesGameLog(PgnTest):
    def test_each_remove_appends_the_game_as_it_stands(self):
        replies = self.session("e4", "e5", "Nf3", "remove", "remove", "remove")
        self.assertEqual(replies[-1], "No moves to undo! \n")
        self.assertEqual(self.read("game.log"),
                         default_tags() + "1. e4 \n\n" + default_tags() + "\n\n")

    def test_remove_without_moves_writes_nothing(self):
        self.session("remove")
        self.assertFalse(self.exists("game.log"))


if __name__ == "__main__":
    main()
