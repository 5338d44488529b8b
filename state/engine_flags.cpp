#include "state/engine_flags.h"

std::atomic<std::uint32_t> EngineFlags{0};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free,
              "the interrupt handler writes EngineFlags");
