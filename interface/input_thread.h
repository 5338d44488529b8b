// The input thread reads standard input line by line and hands each line to the main
// thread, so that commands can arrive while the engine thinks.
// Owner: interface/input_thread.cpp.
#pragma once

#include "state/input_line.h"

void LaunchInputThread();
void AwaitInputThread();
void ReleaseInputThread();
void WaitForInputLine();
// For a reply that waits for the person at the console: lets the current line go, waits
// for the next one without a prompt and leaves it pending, so that the command loop
// releases it as the line it has consumed.
void AwaitNextLineUnprompted();
