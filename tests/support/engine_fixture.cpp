/*
 * Runs the program's own start-up routine with its input thread off.
 */
#include "support/engine_fixture.h"

#include "interface/startup.h"

void InitEngineForTests() { RunStartupInitialization(/*launch_input_thread=*/false); }
