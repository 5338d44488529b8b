#include "interface/input_thread.h"

#include <csignal>

#include "interface/engine_flags.h"

char InputLine[InputLineSize];
std::atomic<int> InputReady{0};
std::int16_t PromptSide = 0;
int PromptPly = -1;

void OnInterruptSignal(int) { SetFlags(StopSearch); }

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

// Stand-ins until the input thread is built.
void LaunchInputThread() {}
void AwaitInputThread() {}
void ReleaseInputThread() {}
void WaitForInputLine() {}
