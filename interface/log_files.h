// The numbered log and game files of a game played between "name" and "result".
// Owner: interface/log_files.cpp.
#pragma once

// Creates log.NNN of the lowest slot where neither log.NNN nor game.NNN exists as
// LogStream and names the game.NNN that goes with it. When every slot is taken, says so and
// leaves LogStream as it is.
void OpenNextLogFile();
// Closes the log file, if one is open, reporting a write that failed; the copy goes to
// standard output again.
void CloseLogFile();
