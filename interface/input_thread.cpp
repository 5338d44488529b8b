#include "interface/input_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/types.h"
#include "state/engine_flags.h"

std::atomic<bool> OwnSearchRunning{false};

// InputReady is the hand-off mark: the reader publishes InputLine with a release store and
// every reader of the line (the command loop, the in-search poll) loads it with acquire.
// The main thread's edits of InputLine reach the reader through InputLock, which the
// reader takes before each read.
namespace {

pthread_mutex_t InputLock = PTHREAD_MUTEX_INITIALIZER;  // a line is ready
pthread_cond_t InputSignal = PTHREAD_COND_INITIALIZER;
pthread_mutex_t ResumeLock = PTHREAD_MUTEX_INITIALIZER;  // the line has been consumed
pthread_cond_t ResumeSignal = PTHREAD_COND_INITIALIZER;
pthread_t ReaderThreadId;
std::atomic<bool> PromptHeld{false};  // the next read answers a pause: no prompt before it

// The end handlers write a byte to WakePipe[1]; the reader waits on standard input and
// WakePipe[0] at once, so a signal wakes it however it arrives.
int WakePipe[2] = {-1, -1};
static_assert(std::atomic<bool>::is_always_lock_free, "the end handlers write these flags");

// While a line is held, the reader looks this often for a request to end that came just
// before the engine's own search cleared its stop bit. A signal cannot wake a condition
// variable.
constexpr long EndCheckNanoseconds = 50'000'000;
constexpr long NanosecondsPerSecond = 1'000'000'000;

// Standard input is read with read(2) into this buffer and cut into lines here as fgets
// would cut them: up to and including the line end, at most InputLineSize - 1 characters.
constexpr std::size_t PieceLimit = InputLineSize - 1;
struct InputBuffer {
    std::array<char, 4096> bytes;  // room for many lines
    std::size_t begin = 0;         // first byte not handed over yet
    std::size_t end = 0;           // one past the last byte read
    bool ended = false;            // end of input or a read error: no more reads
};
InputBuffer ReadAhead;

// The engine's own search stops as the in-search poll stops it for "quit": in xboard mode
// its move is then neither played nor announced.
void StopOwnSearch() { SetFlags(FlagIsSet(XboardMode) ? StopSearch | GameEnded : StopSearch); }

void OnEndSignal(int) {
    const int savedErrno = errno;
    EndRequested.store(true);
    if (OwnSearchRunning.load()) StopOwnSearch();
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = write(WakePipe[1], &wake, 1);
    errno = savedErrno;
}

// Length of the next piece, 0 when none is there yet. Once the end is requested only pieces
// of lines whose end has arrived count: a line still being typed or sent is no command.
std::size_t NextPieceLength(bool complete_lines_only) {
    const char* first = ReadAhead.bytes.data() + ReadAhead.begin;
    const std::size_t held = ReadAhead.end - ReadAhead.begin;
    const std::size_t window = std::min(held, PieceLimit);
    if (const void* lineEnd = std::memchr(first, '\n', window))
        return static_cast<const char*>(lineEnd) - first + 1;
    if (ReadAhead.ended) return window;
    if (held < PieceLimit) return 0;
    const bool full = held == ReadAhead.bytes.size();
    if (!complete_lines_only || full || std::memchr(first + window, '\n', held - window))
        return PieceLimit;
    return 0;
}

void ReadMore() {
    if (ReadAhead.begin > 0) {
        std::memmove(ReadAhead.bytes.data(), ReadAhead.bytes.data() + ReadAhead.begin,
                     ReadAhead.end - ReadAhead.begin);
        ReadAhead.end -= ReadAhead.begin;
        ReadAhead.begin = 0;
    }
    // Never called with the buffer full: a full buffer always yields a piece first.
    const ssize_t got =
        read(STDIN_FILENO, ReadAhead.bytes.data() + ReadAhead.end, ReadAhead.bytes.size() - ReadAhead.end);
    if (got > 0)
        ReadAhead.end += static_cast<std::size_t>(got);
    else if (got == 0 || (errno != EINTR && errno != EAGAIN))
        ReadAhead.ended = true;  // a read error ends the input as its end does
}

// Waits until standard input can be read (true), or for a request to end or a signal
// (false). With timeout_ms 0 it only looks.
bool AwaitStandardInput(int timeout_ms) {
    pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return false;
    if (watched[1].revents != 0) {
        char wake[16];
        while (read(WakePipe[0], wake, sizeof wake) > 0) {
        }
    }
    return watched[0].revents != 0;
}

void CopyQuit() {
    std::strncpy(InputLine, "quit", InputLineSize);
    InputLine[InputLineSize - 1] = 0;
}

// Fills InputLine with the next piece of standard input. End of input becomes "quit"; so
// does a request to end, once every complete line already readable is handed over.
void ReadInputLine() {
    for (;;) {
        const bool ending = EndRequested.load();
        if (const std::size_t length = NextPieceLength(ending)) {
            std::memcpy(InputLine, ReadAhead.bytes.data() + ReadAhead.begin, length);
            InputLine[length] = 0;
            ReadAhead.begin += length;
            return;
        }
        if (ReadAhead.ended) {
            CopyQuit();
            return;
        }
        if (AwaitStandardInput(ending ? 0 : -1)) {
            ReadMore();
        } else if (ending) {
            // Nothing more is readable: the rest is an unfinished line, and no more is read.
            ReadAhead.begin = ReadAhead.end;
            ReadAhead.ended = true;
        }
    }
}

void AwaitRelease() {
    pthread_mutex_lock(&ResumeLock);
    while (InputReady.load(std::memory_order_acquire) == 1) {
        timespec deadline;
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += EndCheckNanoseconds;
        if (deadline.tv_nsec >= NanosecondsPerSecond) {
            deadline.tv_nsec -= NanosecondsPerSecond;
            ++deadline.tv_sec;
        }
        pthread_cond_clockwait(&ResumeSignal, &ResumeLock, CLOCK_MONOTONIC, &deadline);
        if (EndRequested.load() && OwnSearchRunning.load()) StopOwnSearch();
    }
    pthread_mutex_unlock(&ResumeLock);
}

void* InputThreadMain(void*) {
    while (!FlagIsSet(QuitRequested)) {
        char prompt[32] = "";
        const bool promptHeld = PromptHeld.exchange(false, std::memory_order_acq_rel);
        if (!FlagIsSet(XboardMode) && !promptHeld)
            std::snprintf(prompt, sizeof prompt, "%s (%d) : ", PromptSide == White ? "White" : "Black",
                          (PromptPly + 1) / 2 + 1);

        pthread_mutex_lock(&InputLock);
        if (!FlagIsSet(XboardMode)) {
            std::fputs(prompt, stdout);
            std::fflush(stdout);
        }
        ReadInputLine();
        InputReady.store(1, std::memory_order_release);
        pthread_cond_signal(&InputSignal);
        pthread_mutex_unlock(&InputLock);

        AwaitRelease();
    }
    return nullptr;
}

}  // namespace

void LaunchInputThread() {
    // Ctrl-C is meant for the search: keep it off the reader, which inherits this mask.
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    int status = pthread_create(&ReaderThreadId, nullptr, InputThreadMain, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (status != 0) {
        // Without the reader no line could ever arrive.
        std::fprintf(stderr, "Could not start the input thread: %s\n", std::strerror(status));
        std::exit(1);
    }
}

void AwaitInputThread() { pthread_join(ReaderThreadId, nullptr); }

void WaitForInputLine() {
    while (InputReady.load(std::memory_order_acquire) == 0) {
        pthread_mutex_lock(&InputLock);
        if (InputReady.load(std::memory_order_acquire) == 0)
            pthread_cond_wait(&InputSignal, &InputLock);
        pthread_mutex_unlock(&InputLock);
    }
}

void ReleaseInputThread() {
    // With no line handed over the reader is inside its read and holds InputLock; there is
    // nothing to release then, and waiting for the lock would stall until the next line.
    if (InputReady.load(std::memory_order_acquire) == 0) return;
    pthread_mutex_lock(&InputLock);
    InputReady.store(0, std::memory_order_release);
    pthread_mutex_unlock(&InputLock);

    pthread_mutex_lock(&ResumeLock);
    pthread_cond_signal(&ResumeSignal);
    pthread_mutex_unlock(&ResumeLock);
}

void AwaitNextLineUnprompted() {
    PromptHeld.store(true, std::memory_order_release);
    ReleaseInputThread();
    WaitForInputLine();
}

void InstallEndHandlers() {
    // Without the pipe nothing could wake the reader: the signals keep their default action.
    if (pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    InstallSignalHandler(SIGTERM, OnEndSignal);
    InstallSignalHandler(SIGHUP, OnEndSignal);
}
