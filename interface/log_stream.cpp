#include "interface/log_stream.h"

std::FILE* LogStream = stdout;
int ComputerRating = 0;
int OpponentRating = 0;
