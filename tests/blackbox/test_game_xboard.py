"""Whole games under the protocol sequence of an xboard interface: "xboard", "protover 2",
"new", the time control, "post", "hard", then "time" and "otim" before every move of the
opponent, and "result" at the end. The engine plays Black against a second engine that
searches to a fixed depth; the interface keeps the engine's clock on the wall clock, and
the engine must reach the end of each game with legal moves and time left.

The interface gives the engine short clocks (time odds, as xboard allows) so that whole
games fit in a test; the engine must budget by the clock it is sent, not by the control
that "level" names."""

import concurrent.futures
import re
import time
import unittest

from tarvix_driver import Tarvix, main

MOVE = re.compile(r"^move (\S+)$", re.M)
RESULT = re.compile(r"^(1-0|0-1|1/2-1/2) \{[^}]*\}$", re.M)
MOVE_OR_RESULT = re.compile(r"%s|%s" % (MOVE.pattern, RESULT.pattern), re.M)
THINKING = re.compile(r"^\d+ -?\d+ \d+ \d+  [^(\s]", re.M)
PONDERING = re.compile(r"^\d+ -?\d+ \d+ \d+  \(\S+\)", re.M)
MAX_PLIES = 400
# Slack for the pipes and the scheduler on a fixed time per move.
SLACK_SECONDS = 1.5


class Clock:
    """One side's clock as the interface runs it: MOVES moves in SECONDS (MOVES 0: the
    whole game), INCREMENT added after every move."""

    def __init__(self, moves, seconds, increment):
        self.moves, self.seconds, self.increment = moves, seconds, increment
        self.left = seconds
        self.played = 0

    def charge(self, used):
        self.left -= used
        ran_out = self.left < 0
        self.played += 1
        self.left += self.increment
        if self.moves and self.played % self.moves == 0:
            self.left += self.seconds
        return ran_out

    def centiseconds(self):
        return max(int(self.left * 100), 0)


class Game:
    """The interface between the engine under test (Black) and its opponent (White)."""

    def __init__(self, control, clock, move_limit=None):
        self.control, self.clock, self.move_limit = control, clock, move_limit
        self.opponent_clock = Clock(40, 300, 0)
        self.longest_move = 0.0
        self.result = None
        self.log = []

    def play(self):
        with Tarvix("-x") as engine, Tarvix("-x") as opponent:
            engine.send("xboard", "protover 2")
            engine.expect("feature done=1\n")
            engine.send("new", self.control, "post", "hard")
            opponent.send("xboard", "easy", "new", "sd 2", "go")
            self.result = self._run(engine, opponent)
            outputs = engine.output, opponent.output
            for side in (engine, opponent):
                side.send("result %s {game over}" % (self.result or "*"), "quit")
                status = side.wait()
                assert status == 0, "exit status %d" % status
            return outputs

    def _run(self, engine, opponent):
        for _ply in range(MAX_PLIES // 2):
            started = time.monotonic()
            found = opponent.expect(MOVE_OR_RESULT)
            self.opponent_clock.charge(time.monotonic() - started)
            if not found.group(0).startswith("move "):
                return found.group(2)
            white_move = found.group(1)
            self.log.append(white_move)
            result = RESULT.search(opponent.sync())
            engine.send("time %d" % self.clock.centiseconds(),
                        "otim %d" % self.opponent_clock.centiseconds())
            engine.send(white_move)
            if result:  # the opponent's move ended the game
                return result.group(1)

            started = time.monotonic()
            found = engine.expect(MOVE_OR_RESULT)
            used = time.monotonic() - started
            if not found.group(0).startswith("move "):
                return found.group(2)
            self.longest_move = max(self.longest_move, used)
            if self.clock.charge(used):
                raise AssertionError("lost on time after %s: %.2fs for the move, %s"
                                     % (self.log, used, self.control))
            black_move = found.group(1)
            self.log.append(black_move)
            result = RESULT.search(engine.sync())
            opponent.send(black_move)
            if result:
                return result.group(1)
        return None


# (time-control line, the engine's clock as the interface runs it, longest allowed move)
CONTROLS = [
    ("level 40 5 0", Clock(40, 20, 0), None),
    ("level 0 0:20 1", Clock(0, 20, 1), None),
    ("level 0 0 2", Clock(0, 6, 2), None),
    ("st 1", Clock(0, 3600, 0), 1.0),
]


class XboardGames(unittest.TestCase):
    def test_games_end_without_illegal_moves_or_time_losses(self):
        games = [Game(control, clock, limit) for control, clock, limit in CONTROLS]
        # The games are independent: play them side by side.
        with concurrent.futures.ThreadPoolExecutor(len(games)) as pool:
            outputs = list(pool.map(Game.play, games))
        for game, (engine_output, opponent_output) in zip(games, outputs):
            with self.subTest(control=game.control):
                self.assertIsNotNone(game.result, "no result after %d plies: %s"
                                     % (MAX_PLIES, game.log))
                self.assertGreater(len(game.log), 10)
                for output in (engine_output, opponent_output):
                    self.assertNotIn("Illegal move", output)
                    self.assertNotIn("Error", output)
                # Thinking output came through, and pondering ran on White's time.
                self.assertRegex(engine_output, THINKING)
                self.assertRegex(engine_output, PONDERING)
                if game.move_limit:
                    self.assertLess(game.longest_move, game.move_limit + SLACK_SECONDS)


if __name__ == "__main__":
    main()
