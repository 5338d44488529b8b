#include "interface/log_stream.h"

std::FILE* LogStream = stdout;
