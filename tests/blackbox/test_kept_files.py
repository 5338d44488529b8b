"""book.dat and players.dat as kept files: a rewrite keeps what the old file was (its mode,
owner and group, the link that leads to it, its write protection), a file-size limit leaves
the old file and no draft behind, two engines in one folder lose nothing of each other's,
and a pipe or a device in the file's place stalls nothing."""

import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import unittest

from book_fixtures import BookFolderCase, book_bytes, parse_book, position_key
from tarvix_driver import DEFAULT_TIMEOUT, Outcome, Tarvix, _SANITIZER_REPORT, binary_path, main

E4, E5, D4, D5 = (position_key(fen) for fen in (
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6",
    "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3",
    "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6"))
OLD_BOOK = book_bytes([(0x1000 + i, 1, 0, 0) for i in range(100)])
OLD_PLAYERS = "".join("Opponent%03d %d 0 0\n" % (i, i + 1) for i in range(200))
NOBODY = 65534  # the unprivileged user and group of every Debian system
DRAFT = re.compile(r"(players|book)\.dat\.[A-Za-z0-9]{6}")  # the lock files stay
STALL = 15  # seconds in which a run that does not stall has long ended


def strong_game(moves, result):
    return ('[White "A"]\n[Black "B"]\n[WhiteTitle "GM"]\n[BlackTitle "GM"]\n'
            '[Result "%s"]\n\n%s %s\n\n' % (result, moves, result))


# The engine plays Black after "new": "0-1" is a win for it, "1-0" a loss.
def result_lines(name, result, games=1):
    return ["new", "name " + name, "result " + result] * games


def mode_of(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def run_program(folder, lines, *, args=(), binary=None, timeout=DEFAULT_TIMEOUT, **popen):
    """Runs the program on lines (then its input ends) in folder with the extra Popen
    arguments (preexec_fn, user, umask ...); fails when it does not end in time."""
    done = subprocess.run([binary or binary_path()] + list(args),
                          input="".join(line + "\n" for line in lines).encode(), cwd=folder,
                          capture_output=True, timeout=timeout, **popen)
    outcome = Outcome(done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace"),
                      done.returncode)
    assert not _SANITIZER_REPORT.search(outcome.stderr), outcome
    return outcome


class KeptFileCase(BookFolderCase):
    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data, mode=None):
        with open(self.path(name), "wb" if isinstance(data, bytes) else "w") as f:
            f.write(data)
        if mode is not None:
            os.chmod(self.path(name), mode)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def drafts(self):
        return [n for n in os.listdir(self.dir) if DRAFT.fullmatch(n)]

    def run_here(self, lines, **popen):
        outcome = run_program(self.dir, lines, **popen)
        self.assertEqual(outcome.status, 0, outcome)
        return outcome

    def add_book(self, pgn, **popen):
        self.write("games.pgn", pgn)
        return self.run_here(["book add games.pgn"], **popen)


class WhatTheFileWas(KeptFileCase):
    def test_modes_are_kept(self):
        for mode in (0o600, 0o664, 0o640, 0o444):
            with self.subTest(mode=oct(mode)):
                self.write("players.dat", "Rival 1 0 0\n", mode)
                self.write("book.dat", OLD_BOOK, mode)
                self.run_here(result_lines("Rival", "0-1"), umask=0o022)
                self.add_book(strong_game("1. e4 e5", "1-0"), umask=0o022)
                # Root may write to a 0444 file, as it may open one.
                if mode & 0o200 or os.geteuid() == 0:
                    self.assertEqual(self.read("players.dat"), b"Rival 2 0 0\n")
                    self.assertIn(E4, parse_book(self.read("book.dat"))[1])
                self.assertEqual(mode_of(self.path("players.dat")), mode)
                self.assertEqual(mode_of(self.path("book.dat")), mode)

    @unittest.skipUnless(os.geteuid() == 0, "only root can give a file another owner")
    def test_owner_and_group_are_kept(self):
        for name in ("players.dat", "book.dat"):
            self.write(name, "Rival 1 0 0\n" if name == "players.dat" else OLD_BOOK, 0o664)
            os.chown(self.path(name), NOBODY, NOBODY)
        self.run_here(result_lines("Rival", "0-1"))
        self.add_book(strong_game("1. e4 e5", "1-0"))
        self.assertEqual(self.read("players.dat"), b"Rival 2 0 0\n")
        self.assertIn(E4, parse_book(self.read("book.dat"))[1])
        for name in ("players.dat", "book.dat"):
            status = os.stat(self.path(name))
            self.assertEqual((status.st_uid, status.st_gid), (NOBODY, NOBODY), name)

    def test_links_stay_and_their_targets_get_the_results(self):
        shared = tempfile.TemporaryDirectory(prefix="tarvix-shared-")
        self.addCleanup(shared.cleanup)
        # One link is relative through a second link, the other absolute.
        os.symlink(shared.name, self.path("shared"))
        os.symlink("shared/players.dat", self.path("players.dat"))
        os.symlink(os.path.join(shared.name, "book.dat"), self.path("book.dat"))
        for _ in range(2):  # the first run creates the targets, the second rewrites them
            self.run_here(result_lines("Rival", "0-1"))
            self.add_book(strong_game("1. e4 e5", "1-0"))
        for name in ("players.dat", "book.dat"):
            self.assertTrue(os.path.islink(self.path(name)), name)
        self.assertEqual(sorted(os.listdir(shared.name)),
                         ["book.dat", "book.dat.lock", "players.dat", "players.dat.lock"])
        with open(os.path.join(shared.name, "players.dat")) as f:
            self.assertEqual(f.read(), "Rival 2 0 0\n")
        with open(os.path.join(shared.name, "book.dat"), "rb") as f:
            self.assertEqual(parse_book(f.read())[1][E4], (2, 0, 0))


    @unittest.skipUnless(os.geteuid() == 0, "only root can plant a link of another user")
    def test_a_link_of_another_user_is_not_followed(self):
        # Planted in a shared folder, it would make the rewrite replace a file of the user's
        # elsewhere.
        victim = tempfile.TemporaryDirectory(prefix="tarvix-victim-")
        self.addCleanup(victim.cleanup)
        for name, data in (("players.dat", b"Mine 1 0 0\n"), ("book.dat", OLD_BOOK)):
            target = os.path.join(victim.name, name)
            with open(target, "wb") as f:
                f.write(data)
            os.symlink(target, self.path(name))
            os.lchown(self.path(name), NOBODY, NOBODY)
        self.run_here(result_lines("Rival", "0-1"))
        self.add_book(strong_game("1. e4 e5", "1-0"))
        with open(os.path.join(victim.name, "players.dat"), "rb") as f:
            self.assertEqual(f.read(), b"Mine 1 0 0\n")
        with open(os.path.join(victim.name, "book.dat"), "rb") as f:
            self.assertEqual(f.read(), OLD_BOOK)
        self.assertEqual(sorted(os.listdir(victim.name)), ["book.dat", "players.dat"])
        for name in ("players.dat", "book.dat"):
            self.assertTrue(os.path.islink(self.path(name)), name)


class WriteProtected(KeptFileCase):
    """A write-protected file is left alone: the program's user may not write to it. Root
    may write to any file, so the program runs as an unprivileged user where the tests
    run as root."""

    def setUp(self):
        super().setUp()
        self.popen = {}
        if os.geteuid() == 0:
            self.popen = dict(user=NOBODY, group=NOBODY, extra_groups=[])
            os.chown(self.dir, NOBODY, NOBODY)
            # The build folder may be closed to that user: it runs a copy of the program.
            programs = tempfile.TemporaryDirectory(prefix="tarvix-program-")
            self.addCleanup(programs.cleanup)
            os.chmod(programs.name, 0o755)
            self.popen["binary"] = shutil.copy(binary_path(), programs.name)

    def own(self, name):
        if os.geteuid() == 0:
            os.chown(self.path(name), NOBODY, NOBODY)

    def test_a_write_protected_players_file_is_left_as_it_was(self):
        self.write("players.dat", "Rival 1 0 0\n", 0o444)
        self.own("players.dat")
        outcome = self.run_here(result_lines("Rival", "0-1"), **self.popen)
        self.assertEqual(outcome.stderr, "")  # and nothing is reported
        self.assertEqual(self.read("players.dat"), b"Rival 1 0 0\n")
        self.assertEqual(mode_of(self.path("players.dat")), 0o444)
        self.assertIn("game.000", os.listdir(self.dir))  # the game was saved all the same
        self.assertEqual(self.drafts(), [])

    def test_a_write_protected_book_is_left_as_it_was_and_the_failure_reported(self):
        self.write("book.dat", OLD_BOOK, 0o444)
        self.own("book.dat")
        self.write("games.pgn", strong_game("1. e4 e5", "1-0"))
        outcome = self.run_here(["book add games.pgn"], **self.popen)
        self.assertEqual(outcome.stderr,
                         "Error writing opening book during BookBuilderClose: Permission denied\n")
        self.assertIn("Games compiled: 1\n", outcome.stdout)  # the statistics all the same
        self.assertEqual(self.read("book.dat"), OLD_BOOK)
        self.assertEqual(mode_of(self.path("book.dat")), 0o444)
        self.assertEqual(self.drafts(), [])


    def test_a_players_file_that_cannot_be_read_is_not_written_over(self):
        # Counting this game alone would erase every result before it.
        self.write("players.dat", OLD_PLAYERS, 0o200)
        self.own("players.dat")
        self.run_here(result_lines("Rival", "0-1"), **self.popen)
        os.chmod(self.path("players.dat"), 0o600)
        self.assertEqual(self.read("players.dat"), OLD_PLAYERS.encode())
        self.assertEqual(self.drafts(), [])


def file_size_limit(size):
    """A child set-up that makes writes past size bytes fail, as on a full disk. SIGXFSZ
    keeps its default action, which would kill a program that does not ignore it."""
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.RLIM_INFINITY))
    return limit


class FileSizeLimit(KeptFileCase):
    def test_a_limit_leaves_the_old_players_file_and_no_draft(self):
        self.write("players.dat", OLD_PLAYERS)
        self.run_here(result_lines("Rival", "0-1"), preexec_fn=file_size_limit(1000))
        self.assertEqual(self.read("players.dat").decode(), OLD_PLAYERS)
        self.assertEqual(self.drafts(), [])

    def test_a_limit_leaves_the_old_book_and_no_draft(self):
        self.write("book.dat", OLD_BOOK)
        outcome = self.add_book(strong_game("1. e4 e5", "1-0"),
                                preexec_fn=file_size_limit(1000))
        self.assertIn("Error writing opening book during BookBuilderClose: File too large\n",
                      outcome.stderr)
        self.assertEqual(self.read("book.dat"), OLD_BOOK)
        self.assertEqual(self.drafts(), [])

    def test_a_book_that_could_not_be_created_is_not_left_empty(self):
        outcome = self.add_book(strong_game("1. e4 e5", "1-0"), preexec_fn=file_size_limit(0))
        self.assertEqual(outcome.stderr, "Could not write to book.dat: File too large\n")
        self.assertEqual(sorted(os.listdir(self.dir)), ["book.dat.lock", "games.pgn"])
        # So a later compilation, with room on the disk, creates the book.
        outcome = self.add_book(strong_game("1. e4 e5", "1-0"))
        self.assertIn("Created new book book.dat!\n", outcome.stdout)
        self.assertEqual(parse_book(self.read("book.dat"))[1][E4], (1, 0, 0))


class TwoEnginesInOneFolder(KeptFileCase):
    GAMES = 150

    def test_every_result_of_two_engines_is_counted(self):
        engines = [Tarvix("-x", cwd=self.dir) for _ in range(2)]
        for engine in engines:
            self.addCleanup(engine.close)
            engine.expect_banner()
        # Both in bursts at once, to the same opponent: one counts wins, the other losses.
        for engine, result in zip(engines, ("0-1", "1-0")):
            engine.send(*result_lines("Rival", result, self.GAMES))
        for engine in engines:
            engine.sync(timeout=120)
            self.assertEqual(engine.finish(), 0)
        self.assertEqual(self.read("players.dat"), b"Rival %d %d 0\n" % (self.GAMES, self.GAMES))
        self.assertEqual(self.drafts(), [])

    def test_two_compilations_keep_both_sets_of_positions(self):
        games = 3000
        self.write("e4.pgn", strong_game("1. e4 e5", "1-0") * games)
        self.write("d4.pgn", strong_game("1. d4 d5", "0-1") * games)
        engines = [Tarvix(cwd=self.dir) for _ in range(2)]
        for engine in engines:
            self.addCleanup(engine.close)
            engine.expect_banner()
        for engine, pgn in zip(engines, ("e4.pgn", "d4.pgn")):
            engine.send("book add " + pgn)
        for engine in engines:
            self.assertEqual(engine.finish(timeout=120), 0)
            self.assertIn("Games compiled: %d\n" % games, engine.output)
        # The one that waited read the other's book before it added its own games.
        self.assertIn("Read 2 book positions\n", engines[0].output + engines[1].output)
        count, entries = parse_book(self.read("book.dat"))
        self.assertEqual(count, 4)
        self.assertEqual(entries, {E4: (games, 0, 0), E5: (0, games, 0),
                                   D4: (0, games, 0), D5: (games, 0, 0)})
        self.assertEqual(self.drafts(), [])


    def test_a_long_compilation_holds_up_no_result(self):
        # Each kept file has a lock of its own: the results of a game need not wait for the
        # book, and a wait for the book ends with the program. The long compilation reads a
        # pipe that the test holds open.
        os.mkfifo(self.path("long.pgn"))
        self.write("short.pgn", strong_game("1. d4 d5", "0-1"))
        compiling = Tarvix(cwd=self.dir)
        self.addCleanup(compiling.close)
        compiling.expect_banner()
        compiling.send("book add long.pgn")
        with open(self.path("long.pgn"), "w") as games:
            # More than the reader's window, so that it reads on and then waits for more.
            games.write(strong_game("1. e4 e5", "1-0") * 1000)
            games.flush()
            compiling.expect("Created new book book.dat!\n")
            self.run_here(result_lines("Rival", "0-1"))
            self.assertEqual(self.read("players.dat"), b"Rival 1 0 0\n")
            with Tarvix(cwd=self.dir) as waiting:
                waiting.expect_banner()
                waiting.send("book add short.pgn")
                time.sleep(0.3)
                waiting.process.send_signal(signal.SIGTERM)
                self.assertEqual(waiting.wait(STALL), 0)
                self.assertNotIn("Games compiled", waiting.output)
            self.assertIsNone(compiling.process.poll())
        self.assertEqual(compiling.finish(timeout=STALL), 0)
        self.assertIn("Games compiled: 1000\n", compiling.output)
        self.assertEqual(parse_book(self.read("book.dat"))[1],
                         {E4: (1000, 0, 0), E5: (0, 1000, 0)})
        self.assertEqual(self.drafts(), [])


class NoRegularFile(KeptFileCase):
    """A pipe or a device where a kept file belongs counts as a file that cannot be opened,
    and is never written to nor replaced."""

    def stalls_not(self, lines):
        return run_program(self.dir, lines, timeout=STALL)

    def test_a_pipe_as_players_file(self):
        os.mkfifo(self.path("players.dat"))
        outcome = self.stalls_not(["list"] + result_lines("Rival", "0-1") + ["list"])
        self.assertEqual(outcome.status, 0, outcome)
        self.assertNotIn("Rival", outcome.stdout)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("players.dat")).st_mode))
        self.assertEqual(self.drafts(), [])

    def test_a_link_to_a_device_as_players_file(self):
        os.symlink("/dev/zero", self.path("players.dat"))
        outcome = self.stalls_not(["list"] + result_lines("Rival", "0-1") + ["list"])
        self.assertEqual(outcome.status, 0, outcome)
        self.assertNotIn("Rival", outcome.stdout)
        self.assertEqual(os.readlink(self.path("players.dat")), "/dev/zero")
        self.assertFalse(any(n.startswith("zero.") for n in os.listdir("/dev")))

    def test_a_pipe_as_book(self):
        os.mkfifo(self.path("book.dat"))
        self.write("games.pgn", strong_game("1. e4 e5", "1-0"))
        # The probe of "bk", and the one before the engine's first move.
        for lines in (["bk"], ["sd 1", "e2e4"]):
            with self.subTest(lines=lines):
                outcome = self.stalls_not(lines)
                self.assertEqual(outcome.status, 0, outcome)
                self.assertIn(" No book found.\n", outcome.stdout)
        outcome = self.stalls_not(["book add games.pgn"])
        self.assertEqual(outcome.stderr, "Could not create book.dat file: File exists\n")
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("book.dat")).st_mode))
        self.assertEqual(self.drafts(), [])


if __name__ == "__main__":
    main()
