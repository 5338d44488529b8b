#include "state/engine_flags.h"

#include <csignal>

std::atomic<std::uint32_t> EngineFlags{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the interrupt handler writes EngineFlags");

void OnInterruptSignal(int) { SetFlags(StopSearch); }

void InstallInterruptHandler() {
    // SA_RESTART: an interrupted read or wait carries on instead of failing.
    struct sigaction action = {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}
