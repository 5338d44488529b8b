#include "interface/input_thread.h"

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/types.h"
#include "state/engine_flags.h"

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

// fgets into InputLine. A read cut short by a signal is retried, so that only a real end
// of input or a read error ends the program.
bool ReadInputLine() {
    for (;;) {
        if (std::fgets(InputLine, InputLineSize, stdin) != nullptr) return true;
        if (!std::ferror(stdin) || errno != EINTR) return false;
        std::clearerr(stdin);
    }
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
        if (!ReadInputLine()) {
            // End of input reaches the command loop as the command "quit".
            std::strncpy(InputLine, "quit", InputLineSize);
            InputLine[InputLineSize - 1] = 0;
        }
        InputReady.store(1, std::memory_order_release);
        pthread_cond_signal(&InputSignal);
        pthread_mutex_unlock(&InputLock);

        pthread_mutex_lock(&ResumeLock);
        while (InputReady.load(std::memory_order_acquire) == 1)
            pthread_cond_wait(&ResumeSignal, &ResumeLock);
        pthread_mutex_unlock(&ResumeLock);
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
