"""Compares how two builds of tarvix read PGN files: run as

    python3 compare_pgn_builds.py OLD_TARVIX NEW_TARVIX [FILE.pgn ...]

Each file given, and each of a set of odd games built in (spellings of moves, trial forms,
illegal and ambiguous moves, promotions after the booked plies), is compiled into a new
book and then once more onto that book, and each of its first games is loaded with
"pgnload", saved with "pgnsave" and asked for a hint. Both builds must print the same
(timing lines aside), write the same "book.dat" byte for byte and save the same games.
Prints one line per check and exits with 1 when any differs.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

LOADED_GAMES = 150  # games of each file loaded one by one
TIMING = re.compile(r"^(Time = |Games per second: |Positions per second: ).*$", re.M)

ODD_GAMES = {
    "legal": """\
[Event "Spellings"]
[White "Alpha"]
[Black "Beta"]
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "1-0"]

1. e2e4 e5 2. nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. 0-0 Be7 6. Re1 b5 7. Bb3 d6
8. c3 o-o 9. h3 Nb8 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 13. Nf1 Bf8 14. Ng3 g6
15. a4 c5 16. d5 c4 17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5 20. Bg5 Be7 21. Ra3!? Kg7?!
22. R3a1 Qc7 23. Qd2e3 Qd8 1-0

[Event "Captures"]
[WhiteTitle "GM"]
[BlackTitle "IM"]
[Result "0-1"]

1. e4 d5 2. ed Qxd5 3. Nc3 Qa5 4. d4 Nf6 5. Nf3 Bf5 6. Bc4 e6 7. Bd2 c6 8. Qe2 Bb4
9. O-O-O Nbd7 10. a3 Bxc3 11. Bc3 Qc7 12. d5 cd 13. Bxd5 Nxd5 14. Rd5 O-O 15. Rdd1 Rfe8
16. Qd2 Nc5 17. Nd4 Bg6 18. Bb4 a5 19. Bxc5 Qxc5 20. Nb3 Qb6 21. Qd7 0-1

[Event "Promotion late"]
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "1/2-1/2"]
[FEN "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 40"]

40. Kd2 Kd7 41. Kc2 Kc7 42. Kb2 Kb8 43. Kc3 Kxb7 44. Kd2 g1=Q 45. Ke2 Qg2+ 46. Ke3 Qg3+
47. Ke4 Qg4+ 48. Ke5 Qg5+ 49. Ke6 Qg6+ 50. Ke7 Qg7+ 51. Ke6 Qg6+ 1/2-1/2

[Event "Promotions after ply 21"]
[White "Carlsen, Magnus"]
[Black "Nobody"]
[Result "1-0"]

1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 6. Ng1 Ng8 7. a4 h5 8. a5 h4
9. a6 h3 10. axb7 hxg2 11. bxa8=Q gh1Q 12. Qxb8 Qxg1 13. Qxc8 Qxf1+ 14. Kxf1 Qxc8 0-1

[Event "Trial forms"]
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "*"]

1. e4 d5 2. Nc3 d4 3. Nb5 c5 4. Nxc7+ Qxc7 5. d3 Nc6 6. Bf4 e5 7. BxP Nf6 8. Nf3 Bg4 9. h3 Bh5 10. g4 Bg6
11. Nh4 Be7 12. NxB hxg6 13. PxP! *
""",
    "trial": """\
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "1-0"]

1. e4 d5 2. Nc3 d4 3. Nb5 c5 4. Nxc7+ Qxc7 5. d3 Nc6 6. Bf4 e5 7. BxP Nf6 8. NxP 1-0
""",
    "illegal": """\
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "1-0"]

1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bc6 dc 5. O-O f6 6. d4 ed 7. Nd4 c5 8. Nf5 Qxd1 9. Re1d1 1-0

[WhiteTitle "GM"]
[Result "1-0"]

1. e4 e5 2. Ke3 1-0
""",
    "ambiguous": """\
[WhiteTitle "GM"]
[BlackTitle "GM"]
[Result "0-1"]

1. Nf3 Nf6 2. d3 d6 3. Nd2 1-0
""",
    "abbrev_ambiguous": """\
[WhiteTitle "GM"]
[Result "0-1"]

1. e4 d5 2. c4 e5 3. cd c6 4. d4 Bc5 5. dc 0-1
""",
    "ep_long": """\
[WhiteTitle "GM"]
[Result "0-1"]

1. e4 Nf6 2. e5 d5 3. exd6e.p. 0-1
""",
    "ep_spelled": """\
[WhiteTitle "GM"]
[Result "0-1"]

1. e4 Nf6 2. e5 d5 3. exd6 e.p. Qxd6 0-1
""",
}


def run(binary, folder, lines):
    """stdout and stderr of one run of the program in folder, timing lines removed."""
    result = subprocess.run([binary], input="\n".join(lines + ["quit"]) + "\n", cwd=folder,
                            capture_output=True, text=True, errors="replace", timeout=600)
    return TIMING.sub("", result.stdout), result.stderr


def read_or_none(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def compile_twice(binary, pgn):
    """What the two compilations print and the books they leave."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(pgn, os.path.join(folder, "games.pgn"))
        first = run(binary, folder, ["book add games.pgn"])
        first_book = read_or_none(os.path.join(folder, "book.dat"))
        second = run(binary, folder, ["book add games.pgn"])
        return first, first_book, second, read_or_none(os.path.join(folder, "book.dat"))


def games_of(pgn):
    """The texts of the file's first games, each from its first tag."""
    with open(pgn, errors="replace") as f:
        text = f.read()
    starts = [m.start() for m in re.finditer(r"^\[", text, re.M)]
    games, previous = [], None
    for start in starts:
        if previous is not None and not text[previous:start].rstrip().endswith("]"):
            games.append(text[previous:start])
            previous = start
        elif previous is None:
            previous = start
    if previous is not None:
        games.append(text[previous:])
    return games[:LOADED_GAMES]


def load_and_save(binary, game):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "game.pgn"), "w") as f:
            f.write(game)
        output = run(binary, folder, ["force", "pgnload game.pgn", "pgnsave saved.pgn", "hint"])
        return output, read_or_none(os.path.join(folder, "saved.pgn"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    differences = 0
    with tempfile.TemporaryDirectory() as odd_folder:
        files = []
        for name, text in ODD_GAMES.items():
            path = os.path.join(odd_folder, name + ".pgn")
            with open(path, "w") as f:
                f.write(text)
            files.append(path)
        files += sys.argv[3:]
        for pgn in files:
            name = os.path.basename(pgn)
            same = compile_twice(old, pgn) == compile_twice(new, pgn)
            differences += not same
            print("%-24s book add, twice: %s" % (name, "same" if same else "DIFFERENT"))
            games = games_of(pgn)
            differing = sum(load_and_save(old, g) != load_and_save(new, g) for g in games)
            differences += differing
            print("%-24s pgnload of %d games: %s" % (name, len(games),
                  "same" if not differing else "%d DIFFERENT" % differing))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
