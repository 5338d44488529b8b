// The line the input thread hands to the main thread, and what the prompt shows. The thread
// itself belongs to the command interface; the layers below reach it only through the calls
// that the interface installs at start-up. Owner: state/input_line.cpp.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int InputLineSize = 128;

extern char InputLine[InputLineSize];  // the line handed over, line end included if it fitted
extern std::atomic<int> InputReady;    // 1 from hand-over until the main thread releases it
extern std::int16_t PromptSide;        // side to move shown by the prompt
extern int PromptPly;                  // GamePly shown by the prompt

// Set once SIGTERM or SIGHUP has come: the program ends as "quit" does, and long jobs ("book
// add", "solve") finish early with what they have done.
extern std::atomic<bool> EndRequested;
inline bool EndIsRequested() { return EndRequested.load(); }

// A line that asks an analysis for its status line; outside an analysis search it means
// nothing.
inline bool IsStatusRequest(const char* line) { return line[0] == '.'; }

// What the search and the "list" pause ask of the input thread. Until the interface installs
// its own (ReleaseInputThread, AwaitNextLineUnprompted, PollPendingCommand) there is no
// thread to ask, and each call does nothing.
struct InputThreadCalls {
    void (*releaseLine)();    // the pending line is consumed: the thread reads on
    void (*awaitNextLine)();  // a pause for the person at the console
    void (*pollCommand)();    // the engine's own search in xboard mode acts on the line
};
extern InputThreadCalls InputThread;
