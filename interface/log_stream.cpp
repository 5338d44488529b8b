/*
 * Defines the output stream and opponent data that command handlers share.
 */
#include "interface/log_stream.h"

std::FILE* LogStream = stdout;
char OpponentName[52] = {};
int ComputerRating = 0;
int OpponentRating = 0;
