// Start-up for unit tests: everything the program's start-up does except the input thread.
#pragma once

void InitEngineForTests();
