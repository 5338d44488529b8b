// The input thread reads standard input line by line and hands each line to the main
// thread, so that commands can arrive while the engine thinks.
// Owner: interface/input_thread.cpp.
#pragma once

#include <atomic>

#include "state/input_line.h"

// True while the command loop searches for the engine's own move, or "solve" searches a
// position: a request to end stops that search as "quit" would.
extern std::atomic<bool> OwnSearchRunning;

void LaunchInputThread();
void AwaitInputThread();
void ReleaseInputThread();
void WaitForInputLine();
// For a reply that waits for the person at the console: lets the current line go, waits
// for the next one without a prompt and leaves it pending, so that the command loop
// releases it as the line it has consumed.
void AwaitNextLineUnprompted();

// SIGTERM and SIGHUP ask the program to end as "quit" does: the reader hands over every
// complete line already readable, then "quit", and the engine's own search stops. Installed
// before the input thread starts.
void InstallEndHandlers();
