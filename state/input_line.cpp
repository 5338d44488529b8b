/*
 * The hand-over starts with no line pending and no end requested.
 */
#include "state/input_line.h"

char InputLine[InputLineSize];
std::atomic<int> InputReady{0};
std::int16_t PromptSide = 0;
int PromptPly = -1;
std::atomic<bool> EndRequested{false};

namespace {

void NoInputThread() {}

}  // namespace

// Functions with empty bodies, not null pointers, so callers need no check.
InputThreadCalls InputThread = {NoInputThread, NoInputThread, NoInputThread};
