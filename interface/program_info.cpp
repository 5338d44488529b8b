/*
 * Prints the version line and the usage text for main, which sets ProgramPath and the XboardMode
 * flag first.
 */
#include "interface/program_info.h"

#include <cstdio>

#include "state/engine_flags.h"

const char* ProgramPath = "tarvix";

namespace {

// Used as a printf format whose single %s takes ProgramPath, so a literal percent sign added here
// must be doubled.
constexpr const char* UsageText =
    "\n"
    " Usage: %s [OPTION]\n"
    "\n"
    " -h, --help         display this help and exit\n"
    " -v, --version      display version information and exit\n"
    "\n"
    " -x, --xboard       start in engine mode\n"
    " -p, --post   \t   start up showing thinking\n"
    " -e, --easy   \t   disable thinking in opponents time\n"
    " -m, --manual  \t   enable manual mode\n"
    " -s size, --hashsize=size   specify hashtable size in slots\n"
    "\n"
    " Options xboard and post are accepted without leading dashes\n"
    " for backward compatibility\n"
    "\n";

}  // namespace

// Since main applies -x before calling this, "-x -v" prints "Chess" and not the revision.
void PrintVersion() {
    if (FlagIsSet(XboardMode))
        std::printf("Chess\n");
    else
        std::printf("%s %s\n", ProgramName, RevisionText);
    std::fflush(stdout);
}

void PrintUsage() {
    std::printf(UsageText, ProgramPath);
    std::fflush(stdout);
}
