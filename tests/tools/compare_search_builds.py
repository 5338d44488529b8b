"""Compares how two builds of tarvix search: run as

    python3 compare_search_builds.py OLD_TARVIX NEW_TARVIX [FILE.epd ...] [--depth D] [--plies P]

From each position of the EPD files (by default the perft positions of ../shared/data),
both builds play P half-moves against themselves in xboard mode, each move searched to
depth D with the thinking output on. Every thinking line (depth, score, nodes, line; the
time left out) and every move must be the same: a faster build that changes a decision of
the search differs here. Prints the first difference and exits with 1, or a summary.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_EPD = os.path.join(HERE, "..", "..", "..", "shared", "data", "perft.epd")


def read_positions(paths):
    positions = []
    for path in paths:
        with open(path) as epd:
            for line in epd:
                fields = line.split(";")[0].split()
                if len(fields) >= 4:
                    # setboard wants the move counters; EPD lines may lack them.
                    positions.append(" ".join((fields + ["0", "1"])[:6]))
    return positions


class Engine:
    def __init__(self, program, folder):
        self.process = subprocess.Popen(
            [os.path.abspath(program), "-x"], cwd=folder, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.pings = 0
        self.send("xboard\nprotover 2\neasy\npost\n")

    def send(self, text):
        self.process.stdin.write(text)
        self.process.stdin.flush()

    # The thinking lines and the move of one search, then whatever the engine prints before
    # it answers a ping: the result of a game just ended comes after the move, and the next
    # command must not arrive while a search is still going, or it would cut it short.
    def search(self):
        self.send("go\n")
        lines, ended = [], False
        while True:
            line = self.read_line()
            fields = line.split()
            if line.startswith("move "):
                lines.append(line)
                break
            if len(fields) >= 4 and fields[0].isdigit():
                del fields[2]  # the time
                lines.append(" ".join(fields))
            elif line.startswith(("1-0", "0-1", "1/2-1/2")):
                lines.append(line)
                ended = True
                break
        self.pings += 1
        self.send(f"force\nping {self.pings}\n")
        while (line := self.read_line()) != f"pong {self.pings}":
            lines.append(line)
            ended = ended or line.startswith(("1-0", "0-1", "1/2-1/2"))
        return lines, ended

    def read_line(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"{self.process.args[0]} ended")
        return line.rstrip("\n")

    def close(self):
        self.send("quit\n")
        self.process.wait(timeout=30)


def play_all(program, positions, depth, plies, record):
    with tempfile.TemporaryDirectory() as folder:
        engine = Engine(program, folder)
        for fen in positions:
            engine.send(f"new\nforce\nsetboard {fen}\nsd {depth}\n")
            for _ in range(plies):
                lines, ended = engine.search()
                record.append((fen, lines))
                if ended:
                    break
        engine.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("epd", nargs="*")
    parser.add_argument("--depth", type=int, default=5)
    parser.add_argument("--plies", type=int, default=8)
    args = parser.parse_args()
    positions = read_positions(args.epd or [DEFAULT_EPD])

    records = {"old": [], "new": []}
    threads = [threading.Thread(target=play_all,
                                args=(getattr(args, side), positions, args.depth, args.plies,
                                      records[side])) for side in records]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    old, new = records["old"], records["new"]
    for i, (a, b) in enumerate(zip(old, new)):
        if a != b:
            print(f"search {i} from {a[0]} differs:")
            print("  old:", *a[1], sep="\n    ")
            print("  new:", *b[1], sep="\n    ")
            return 1
    if len(old) != len(new):
        print(f"the builds made {len(old)} and {len(new)} searches")
        return 1
    lines = sum(len(r[1]) - 1 for r in old)
    print(f"same: {len(positions)} positions, {len(old)} searches to depth {args.depth}, "
          f"{lines} thinking lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
