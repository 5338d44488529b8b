/*
 * The starting values give a search a soft limit of five seconds and no depth or node-rate limit.
 */
#include "state/clock_settings.h"

int TCMove = 0;
std::array<int, 2> MoveLimit = {0, 0};
std::array<float, 2> TimeLimit = {0.0f, 0.0f};
float ControlMinutes = 0.0f;
int IncrementSeconds = 0;
int WholeGameClock = 0;
float SearchSeconds = 5.0f;
float MaxSearchSeconds = 0.0f;
int DepthLimit = 0;
int NodeRateLimit = 0;
