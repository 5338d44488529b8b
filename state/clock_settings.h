// Time control and search limits: the clock commands write them, the search reads them.
// Owner: state/clock_settings.cpp.
#pragma once

#include <array>

extern int TCMove;                    // moves per control; MoveLimit restarts from it
extern std::array<int, 2> MoveLimit;  // moves left to the control, by colour
extern std::array<float, 2> TimeLimit;  // seconds left on each clock, by colour
extern float ControlMinutes;          // minutes per control
extern int IncrementSeconds;          // increment per move
extern int WholeGameClock;            // 1 when the control covers the rest of the game
extern float SearchSeconds;           // soft limit of the next search
extern float MaxSearchSeconds;        // hard limit of the next search; 0 until set
extern int DepthLimit;                // plies, 0 none
extern int NodeRateLimit;             // nodes per second, 0 none
