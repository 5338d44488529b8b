/*
 * Until a log file is opened, LogStream is standard output and LogFileIsOpen returns false.
 */
#include "state/log_stream.h"

std::FILE* LogStream = stdout;
char LogPath[LogPathSize] = {};
char GamePath[LogPathSize] = {};
char OpponentName[OpponentNameSize] = {};
int ComputerRating = 0;
int OpponentRating = 0;
