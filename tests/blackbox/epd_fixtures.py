"""Helpers for the EPD tests: expected board diagrams and fixture files."""

import os
import tempfile
import unittest

from tarvix_driver import DEFAULT_TIMEOUT, Tarvix

CELL = {"P": "P ", "N": "N ", "B": "B ", "R": "R ", "Q": "Q ", "K": "K ",
        "p": "p ", "n": "n ", "b": "b ", "r": "r ", "q": "q ", "k": "k "}


def diagram(placement, side="w", rights="", ep=None):
    """The board diagram of a position given as a FEN placement: header line with side,
    castling rights and en-passant square, eight rank lines, an empty line."""
    header = ("white  " if side == "w" else "black  ") + rights
    if ep:
        header += "  " + ep
    rows = []
    for rank in placement.split("/"):
        row = ""
        for c in rank:
            row += ". " * int(c) if c.isdigit() else CELL[c]
        assert len(row) == 16, placement
        rows.append(row + "\n")
    assert len(rows) == 8, placement
    return "\n" + header + "\n" + "".join(rows) + "\n"


def best_move_line(epd_id="", best=""):
    """What the program prints after reading a position: its id and its best moves."""
    return "\n%s : Best move = %s\n" % (epd_id, best)


def write_files(directory, files):
    """Writes {relative path: text} under directory, byte for byte; returns directory."""
    for name, text in files.items():
        path = os.path.join(directory, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as out:
            out.write(text)
    return directory



class FixtureTest(unittest.TestCase):
    """A test whose program runs in a fresh directory that holds the files of `files`."""

    files = {}

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        write_files(self.dir, self.files)

    def tearDown(self):
        self.tmp.cleanup()

    def replies(self, *lines, args=("-x",), cwd=None, timeout=DEFAULT_TIMEOUT):
        """What the program prints for each line, one text per line (engine mode unless
        args say otherwise); the program must end with status 0."""
        with Tarvix(*args, cwd=cwd or self.dir) as engine:
            engine.expect_banner()
            outputs = []
            for line in lines:
                engine.send(line)
                outputs.append(engine.sync(timeout=timeout))
            self.assertEqual(engine.finish(), 0)
            return outputs
