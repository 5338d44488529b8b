/*
 * Holds the shared flag word and installs signal handlers; the one for SIGINT just sets a bit in
 * it.
 */
#include "state/engine_flags.h"

#include <csignal>

std::atomic<std::uint32_t> EngineFlags{0};
// An atomic built on a lock could deadlock if the signal interrupted a thread holding that lock.
static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the interrupt handler writes EngineFlags");

void OnInterruptSignal(int) { SetFlags(StopSearch); }

void InstallSignalHandler(int signal_number, void (*handler)(int)) {
    // SA_RESTART: an interrupted read, write or wait carries on instead of failing.
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void InstallInterruptHandler() { InstallSignalHandler(SIGINT, OnInterruptSignal); }
