// Start-up for unit tests: what the program's start-up does for the layers a test program
// is built on, without the input thread. Each test program links the one of
// board_fixture.cpp (the board and the files), search_fixture.cpp or engine_fixture.cpp (the
// interface) that fits its layer.
#pragma once

void InitEngineForTests();
