"""Helpers for the PGN tests: a session in a directory of fixture files, and what the
program saves there."""

import os
import time

from epd_fixtures import FixtureTest, diagram
from tarvix_driver import Tarvix

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
START_BOARD = diagram(START, "w", "KQkq")
AFTER_E4 = diagram("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3")
AFTER_E4_E5 = diagram("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR", "w", "KQkq", "e6")


def recent_dates():
    """Today's date as the Date tag writes it, and yesterday's in case midnight passed."""
    now = time.time()
    return [time.strftime("%Y.%m.%d", time.localtime(t)) for t in (now, now - 86400)]

# Knights out and home again: a legal game of any length.
SHUFFLE = ["Nf3", "Nf6", "Ng1", "Ng8"]


def movetext(sans, result=""):
    """The moves with their numbers, White first, on one line."""
    pieces = []
    for ply, san in enumerate(sans):
        if ply % 2 == 0:
            pieces.append("%d." % (ply // 2 + 1))
        pieces.append(san)
    return " ".join(pieces + ([result] if result else []))


def default_tags(white="", black="Tarvix Chess 5.07.9b_QM", extra=""):
    """The tag section of a game without loaded tags, with today's date as a placeholder."""
    return ('[Event ""]\n[Site ""]\n[Date "TODAY"]\n[Round ""]\n[White "%s"]\n[Black "%s"]\n'
            '[WhiteELO "0"]\n[BlackELO "0"]\n[Result ""]\n%s\n' % (white, black, extra))


class PgnTest(FixtureTest):
    def read(self, name):
        """The bytes of a file the program wrote, as text; today's date made "TODAY"."""
        with open(os.path.join(self.dir, name), newline="") as saved:
            text = saved.read()
        for date in recent_dates():
            text = text.replace('[Date "%s"]\n' % date, '[Date "TODAY"]\n')
        return text

    def exists(self, name):
        return os.path.exists(os.path.join(self.dir, name))

    def session(self, *lines):
        """What an engine-mode session prints for each line (moves are only recorded)."""
        return self.replies("force", *lines)[1:]

    def load(self, text, name="game.pgn"):
        """What "pgnload" prints for a file of text."""
        with open(os.path.join(self.dir, name), "w", newline="") as fixture:
            fixture.write(text)
        return self.session("pgnload " + name)[0]

    def resaved(self, text):
        """A file of text loaded and saved, then that saved file loaded and saved again:
        both saves, which must be the same."""
        with open(os.path.join(self.dir, "game.pgn"), "w", newline="") as fixture:
            fixture.write(text)
        for name in ("once.pgn", "twice.pgn"):  # "pgnsave" appends
            if self.exists(name):
                os.remove(os.path.join(self.dir, name))
        self.session("pgnload game.pgn", "pgnsave once.pgn", "new", "pgnload once.pgn",
                     "pgnsave twice.pgn")
        once, twice = self.read("once.pgn"), self.read("twice.pgn")
        self.assertEqual(once, twice)
        return once
