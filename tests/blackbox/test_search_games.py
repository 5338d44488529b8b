"""Whole games with default settings: two engines playing each other over the xboard
protocol, and one engine playing both sides at the console, to a result without an
illegal move."""

import re
import unittest

from tarvix_driver import Tarvix, main

RESULT = re.compile(r"^(1-0|0-1|1/2-1/2) \{[^}]*\}$", re.M)
MOVE = re.compile(r"^move ([a-h][1-8][a-h][1-8][qrbn]?)$", re.M)
MAX_PLIES = 500


class XboardGame(unittest.TestCase):
    def test_two_engines_play_to_a_result(self):
        with Tarvix("-x") as white, Tarvix("-x") as black:
            for engine in (white, black):
                engine.send("xboard", "easy", "new")
            white.send("go")
            mover, other = white, black
            result = None
            for _ply in range(MAX_PLIES):
                found = mover.expect(re.compile(r"%s|%s" % (MOVE.pattern, RESULT.pattern),
                                                re.M))
                if found.group(0).startswith("move "):
                    text = found.group(1)
                    other.send(text)
                    # The engine that moved may also have ended the game.
                    seen = mover.sync()
                    result = RESULT.search(seen)
                    if result:
                        break
                    mover, other = other, mover
                else:
                    result = found
                    break
            self.assertIsNotNone(result, "no result after %d plies" % MAX_PLIES)
            for engine in (white, black):
                engine.sync()
                self.assertNotIn("Illegal move", engine.output)
                self.assertNotIn("Error", engine.output)
                self.assertEqual(engine.finish(), 0)
                self.assertEqual(engine.errors, "")


class ConsoleGame(unittest.TestCase):
    def test_engine_plays_both_sides_to_a_result(self):
        with Tarvix() as engine:
            engine.expect_banner()
            result = None
            for _ply in range(MAX_PLIES):
                engine.send("go")
                found = engine.expect(re.compile(r"\nMy move is : \S+\n|%s" % RESULT.pattern,
                                                 re.M))
                seen = found.group(0) + engine.sync()
                result = RESULT.search(seen)
                if result:
                    break
            self.assertIsNotNone(result, "no result after %d plies" % MAX_PLIES)
            self.assertNotIn("Illegal move", engine.output)
            self.assertNotIn("Error", engine.output)
            self.assertEqual(engine.finish(), 0)
            self.assertEqual(engine.errors, "")


if __name__ == "__main__":
    main()
