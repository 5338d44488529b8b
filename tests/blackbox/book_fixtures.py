"""Opening-book fixtures: position keys computed independently of the program, and
"book.dat" files written byte by byte.

The keys are Zobrist keys drawn from the fixed generator that every run of the program uses
(an additive lagged-Fibonacci generator started from a table of 55 words), so a book
written here is one the program can read, and a book it writes can be checked here.
"""

import os
import struct
import tempfile
import unittest

_SEED = [
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A,
    0x171FA3B3, 0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1,
    0x0D6332FA, 0x56BA8FBE, 0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978,
    0x0700C5BD, 0x31A43513, 0x74EBA4AA, 0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204,
    0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435, 0xD03E7513, 0xDAE66BC2, 0x01C20BE1,
    0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270, 0xB04F4481, 0xF31B8AD7,
    0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8, 0x2FF5717C,
    0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
]

MAGIC = bytes([0x42, 0x23, 0x08, 0x15, 0x03])
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
SEARCH_PATHS = ["book.dat", "/usr/share/games/tarvix/book.dat",
                "/usr/lib/games/tarvix/book.dat"]


def _draw_keys():
    state = list(_SEED)
    j, k = 23, 54

    def draw32():
        nonlocal j, k
        x = (state[j] + state[k]) & 0xFFFFFFFF
        state[k] = x
        j = 54 if j == 0 else j - 1
        k = 54 if k == 0 else k - 1
        return x

    def draw64():
        high = draw32()
        return (high << 32) | draw32()

    # Colour, piece code 1..6, square 0..63; then en passant, the four rights, the side.
    pieces = [[[draw64() for _ in range(64)] for _ in range(6)] for _ in range(2)]
    en_passant = [draw64() for _ in range(64)]
    castle = [draw64() for _ in range(4)]
    return pieces, en_passant, castle, draw64()


_PIECE_KEYS, _EP_KEYS, _CASTLE_KEYS, _SIDE_KEY = _draw_keys()
_CODES = {"p": 0, "n": 1, "b": 2, "r": 3, "q": 4, "k": 5}
_RIGHTS = "KQkq"  # in the order of the castling keys


def square(name):
    return (ord(name[0]) - ord("a")) + 8 * (int(name[1]) - 1)


def position_key(fen):
    """The key of a FEN position as the program keeps it: the en-passant square counts
    whenever the text names one (after every double step, capture possible or not)."""
    fields = fen.split()
    key = 0
    for rank_index, row in enumerate(fields[0].split("/")):
        file = 0
        for c in row:
            if c.isdigit():
                file += int(c)
                continue
            colour = 0 if c.isupper() else 1
            key ^= _PIECE_KEYS[colour][_CODES[c.lower()]][(7 - rank_index) * 8 + file]
            file += 1
    if fields[1] == "b":
        key ^= _SIDE_KEY
    for i, right in enumerate(_RIGHTS):
        if right in fields[2]:
            key ^= _CASTLE_KEYS[i]
    if len(fields) > 3 and fields[3] != "-":
        key ^= _EP_KEYS[square(fields[3])]
    return key


def record(key, wins=0, losses=0, draws=0):
    return struct.pack(">HHHQ", wins, losses, draws, key)


def book_bytes(records, count=None):
    """A whole "book.dat": the magic, the count (the number of records unless given) and
    the records, each a (key, wins, losses, draws) tuple."""
    body = b"".join(record(*r) for r in records)
    return MAGIC + struct.pack(">I", len(records) if count is None else count) + body


def parse_book(data):
    """(count, {key: (wins, losses, draws)}) of a book file's bytes."""
    assert data[:5] == MAGIC, data[:5]
    count = struct.unpack(">I", data[5:9])[0]
    entries = {}
    for offset in range(9, len(data) - 13, 14):
        wins, losses, draws, key = struct.unpack(">HHHQ", data[offset:offset + 14])
        assert key not in entries, "key %x written twice" % key
        entries[key] = (wins, losses, draws)
    assert (len(data) - 9) % 14 == 0, "partial record at the end"
    return count, entries


def write_book(directory, data, name="book.dat"):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def read_book(directory):
    with open(os.path.join(directory, "book.dat"), "rb") as f:
        return f.read()


def system_books_absent():
    """The book search also looks in two system folders; tests expect neither to exist."""
    return not any(os.path.exists(p) for p in SEARCH_PATHS[1:])


def looking_lines(found_at=None):
    """What the first book probe prints at the console while it searches the paths."""
    lines = ""
    for path in SEARCH_PATHS:
        lines += "Looking for opening book in %s...\n" % path
        if path == found_at:
            return lines + "Read opening book (%s)...\nLoading book from %s.\n" % (path, path)
    return lines + " No book found.\n\n"


def written_book(records, bits=20):
    """The bytes the program writes for records (key, wins, losses, draws) added in this
    order to a table of 2^bits slots: the records in ascending slot order."""
    mask = (1 << bits) - 1
    slots = {}
    for r in records:
        key = r[0]
        index, step = key & mask, (key >> bits) | 1
        while index in slots and slots[index][0] != key:
            index = (index + step) & mask
        slots[index] = r
    return book_bytes([slots[i] for i in sorted(slots)])


class BookFolderCase(unittest.TestCase):
    """Each test runs the program in a folder of its own, where its book.dat lives."""

    def setUp(self):
        self.assertTrue(system_books_absent(), "a system book would be found")
        self._dir = tempfile.TemporaryDirectory(prefix="tarvix-book-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()
