"""Drives the built tarvix program through pipes, as a person or an xboard interface would.

Every test script is run as `python3 test_x.py /path/to/tarvix`; `binary_path()` gives that
path. Typical use:

    with Tarvix("-x") as engine:
        engine.send("protover 2")
        engine.expect("feature done=1")
        engine.send("ping 1")
        engine.expect("pong 1")
        assert engine.finish() == 0

    stdout, status = run_script(["help", "quit"])

Each session runs in a fresh temporary directory (unless `cwd` is given), so files the
program writes ("game.log", "log.000", ...) never land in the source tree. A failed wait
raises `DriverError` (an AssertionError) that shows what was expected and what the program
printed so far; so does the end of a run whose stderr holds a sanitizer report, whatever
its exit status. Set TARVIX_TIMEOUT to lengthen every default timeout on a slow machine.
"""

import codecs
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

DEFAULT_TIMEOUT = float(os.environ.get("TARVIX_TIMEOUT", "30"))
_SHOWN_CHARS = 3000  # how much output a failure message shows
_SANITIZER_REPORT = re.compile(r"ERROR: \w+Sanitizer|runtime error: |WARNING: ThreadSanitizer")

VERSION_LINE = "Tarvix Chess 5.07.9b_QM\n"
PROMPT = re.compile(r"(White|Black) \(\d+\) : ")
# The start-up banner: "Chess" in engine mode; at the console the version line and the
# table-size lines, up to the first prompt.
_BANNER = re.compile(r"Chess\n|%s(?:[^\n]*\n)*?(?=%s)" % (re.escape(VERSION_LINE), PROMPT.pattern))


def after_banner(stdout):
    """stdout without its start-up banner; fails when it does not begin with one."""
    match = _BANNER.match(stdout)
    if match is None:
        raise DriverError("expected the start-up banner at the beginning of stdout:\n%s"
                          % _shown(stdout))
    return stdout[match.end():]


def binary_path():
    """The program under test: the first command-line argument of the test script."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s /path/to/tarvix" % sys.argv[0])
    return os.path.abspath(sys.argv[1])


def main():
    """Runs the unittest cases of the calling script; the program path is not for unittest."""
    binary_path()
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


class DriverError(AssertionError):
    pass


def _shown(text):
    if not text:
        return "    (nothing)\n"
    if len(text) > _SHOWN_CHARS:
        text = "...[%d characters before]...\n" % (len(text) - _SHOWN_CHARS) + text[-_SHOWN_CHARS:]
    return "".join("    | %r\n" % line for line in text.splitlines(keepends=True))


def _described(pattern):
    if isinstance(pattern, re.Pattern):
        return "regex %r" % pattern.pattern
    return repr(pattern)


def _as_regex(pattern):
    if isinstance(pattern, re.Pattern):
        return pattern
    return re.compile(re.escape(pattern))


class _Collector(threading.Thread):
    """Reads one pipe to its end, keeping everything read."""

    def __init__(self, pipe, changed):
        super().__init__(daemon=True)
        self._pipe = pipe
        self._changed = changed
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.text = ""
        self.closed = False

    def run(self):
        fd = self._pipe.fileno()
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            with self._changed:
                if chunk:
                    self.text += self._decoder.decode(chunk)
                else:
                    self.text += self._decoder.decode(b"", final=True)
                    self.closed = True
                self._changed.notify_all()
            if not chunk:
                return


class Tarvix:
    """One running program with its standard input, output and error on pipes."""

    def __init__(self, *args, binary=None, cwd=None, env=None):
        self.args = [binary or binary_path()] + [str(a) for a in args]
        self._own_dir = None
        if cwd is None:
            self._own_dir = tempfile.mkdtemp(prefix="tarvix-")
            cwd = self._own_dir
        self.cwd = cwd
        self._changed = threading.Condition()
        self.process = subprocess.Popen(
            self.args, cwd=cwd, env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._out = _Collector(self.process.stdout, self._changed)
        self._err = _Collector(self.process.stderr, self._changed)
        self._out.start()
        self._err.start()
        self.cursor = 0  # stdout before this index has been matched already
        self._ping = 0

    # Output -------------------------------------------------------------------------

    @property
    def output(self):
        """All standard output so far."""
        with self._changed:
            return self._out.text

    @property
    def errors(self):
        """All standard error so far."""
        with self._changed:
            return self._err.text

    def unread(self):
        """Standard output after the last match."""
        return self.output[self.cursor:]

    def fail(self, what):
        status = self.process.poll()
        state = "still running" if status is None else "exited with status %d" % status
        raise DriverError(
            "%s\n  command: %s (%s)\n  stdout after the last match:\n%s"
            "  whole stdout:\n%s  stderr:\n%s"
            % (what, " ".join(self.args), state, _shown(self.unread()),
               _shown(self.output), _shown(self.errors)))

    def _wait_for(self, collector, regex, start, timeout):
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                match = regex.search(collector.text, start)
                if match or collector.closed:
                    return match
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._changed.wait(left)

    def expect(self, pattern, timeout=DEFAULT_TIMEOUT):
        """Waits until stdout after the last match holds pattern (a text, or a compiled
        regex) and moves past it. Returns the text from the last match up to and including
        this one for a text pattern, the re.Match for a regex."""
        regex = _as_regex(pattern)
        match = self._wait_for(self._out, regex, self.cursor, timeout)
        if match is None:
            self.fail("expected %s on stdout within %gs" % (_described(pattern), timeout))
        seen = self._out.text[self.cursor:match.end()]
        self.cursor = match.end()
        return match if isinstance(pattern, re.Pattern) else seen

    def expect_error(self, pattern, timeout=DEFAULT_TIMEOUT):
        """Waits until stderr holds pattern anywhere; returns the re.Match."""
        match = self._wait_for(self._err, _as_regex(pattern), 0, timeout)
        if match is None:
            self.fail("expected %s on stderr within %gs" % (_described(pattern), timeout))
        return match

    def expect_banner(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the start-up banner and moves past it (at the console, up to the
        first prompt, which stays unread)."""
        match = self._wait_for(self._out, _BANNER, 0, timeout)
        if match is None or match.start() != 0 or self.cursor != 0:
            self.fail("expected the start-up banner at the beginning of stdout")
        self.cursor = match.end()
        return match.group(0)

    def sync(self, timeout=DEFAULT_TIMEOUT):
        """Sends "ping" with a fresh number and waits for its "pong": returns what the
        program printed before the pong, after the last match (the replies to the lines
        sent since). The pong line itself is consumed."""
        self._ping += 1
        token = "pong sync%d\n" % self._ping
        self.send("ping sync%d" % self._ping)
        seen = self.expect(token, timeout)
        return seen[:-len(token)]

    # Input and end ------------------------------------------------------------------

    def send(self, *lines):
        """Writes each line with a line end and flushes."""
        try:
            for line in lines:
                self.process.stdin.write(line.encode() + b"\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            self.fail("could not send %r: the program's input is closed" % (lines,))

    def send_raw(self, data):
        """Writes bytes or text exactly as given (no line end added)."""
        if isinstance(data, str):
            data = data.encode()
        try:
            self.process.stdin.write(data)
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            self.fail("could not send %r: the program's input is closed" % (data,))

    def interrupt(self):
        """Sends SIGINT, as Ctrl-C at a terminal would."""
        self.process.send_signal(signal.SIGINT)

    def close_stdin(self):
        if not self.process.stdin.closed:
            try:
                self.process.stdin.close()
            except BrokenPipeError:
                pass

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end; returns its exit status (negative: killed by that
        signal). Kills it and fails if it does not end in time."""
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            self.fail("the program did not exit within %gs" % timeout)
        self._out.join(timeout)
        self._err.join(timeout)
        if _SANITIZER_REPORT.search(self.errors):
            self.fail("the sanitizers reported a fault (exit status %d)" % status)
        return status

    def finish(self, timeout=DEFAULT_TIMEOUT):
        """Closes standard input and waits for the end; returns the exit status."""
        self.close_stdin()
        return self.wait(timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.close_stdin()
        # The readers must be done before their pipes close: a reader still in os.read on
        # a closed descriptor would read whatever the next program opened under its number.
        self._out.join(DEFAULT_TIMEOUT)
        self._err.join(DEFAULT_TIMEOUT)
        for pipe in (self.process.stdout, self.process.stderr):
            pipe.close()
        if self._own_dir:
            shutil.rmtree(self._own_dir, ignore_errors=True)
            self._own_dir = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class Outcome:
    """What a whole run left: stdout, stderr and the exit status."""

    def __init__(self, stdout, stderr, status):
        self.stdout, self.stderr, self.status = stdout, stderr, status

    def __repr__(self):
        return "Outcome(status=%r)\n  stdout:\n%s  stderr:\n%s" % (
            self.status, _shown(self.stdout), _shown(self.stderr))


def run(args=(), lines=(), timeout=DEFAULT_TIMEOUT, cwd=None):
    """Starts the program with args, sends every line, closes its input and waits for its
    end. A program that ends by itself (-v, -h) reads nothing, so lines may be empty."""
    with Tarvix(*args, cwd=cwd) as engine:
        if lines:
            engine.send(*lines)
        engine.close_stdin()
        status = engine.wait(timeout)
        return Outcome(engine.output, engine.errors, status)


def run_script(lines, args=(), timeout=DEFAULT_TIMEOUT, cwd=None):
    """Runs a whole script of input lines; returns (stdout, exit status)."""
    outcome = run(args, lines, timeout, cwd)
    return outcome.stdout, outcome.status


def console_output(*lines):
    """stdout of a console run of lines without the start-up banner and the prompts; fails
    unless the program ends with status 0."""
    stdout, status = run_script(list(lines))
    if status != 0:
        raise DriverError("exit status %d; stdout:\n%s" % (status, _shown(stdout)))
    return PROMPT.sub("", after_banner(stdout))


def engine_output(*lines):
    """stdout of an engine-mode (-x) run of lines after the start-up banner; fails unless
    the program ends with status 0."""
    stdout, status = run_script(list(lines), args=["-x"])
    if status != 0:
        raise DriverError("exit status %d; stdout:\n%s" % (status, _shown(stdout)))
    return after_banner(stdout)
