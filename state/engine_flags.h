// EngineFlags: the one word of mode and state bits that every subsystem reads and writes.
// Owner: state/engine_flags.cpp. It is atomic because the input thread reads it and
// the interrupt handler sets StopSearch while the main thread works.
#pragma once

#include <atomic>
#include <cstdint>

constexpr std::uint32_t QuitRequested = 0x0001;
constexpr std::uint32_t ComputerToMove = 0x0004;
constexpr std::uint32_t ForceMode = 0x0008;
constexpr std::uint32_t StopSearch = 0x0010;
constexpr std::uint32_t GameEnded = 0x0040;
constexpr std::uint32_t HashingOn = 0x0080;
constexpr std::uint32_t SolveRun = 0x0100;
constexpr std::uint32_t NullMoveOn = 0x0200;
constexpr std::uint32_t XboardMode = 0x0400;
constexpr std::uint32_t ClockControl = 0x0800;
constexpr std::uint32_t ShowThinking = 0x1000;
constexpr std::uint32_t Pondering = 0x2000;
constexpr std::uint32_t PonderAllowed = 0x4000;
constexpr std::uint32_t AnalyzeMode = 0x8000;

extern std::atomic<std::uint32_t> EngineFlags;

inline bool FlagIsSet(std::uint32_t bits) {
    return (EngineFlags.load(std::memory_order_relaxed) & bits) != 0;
}
inline void SetFlags(std::uint32_t bits) { EngineFlags.fetch_or(bits, std::memory_order_relaxed); }
inline void ClearFlags(std::uint32_t bits) {
    EngineFlags.fetch_and(~bits, std::memory_order_relaxed);
}

// The interrupt signal (Ctrl-C) only stops the search in progress.
void OnInterruptSignal(int signal_number);
// Installs OnInterruptSignal for SIGINT.
void InstallInterruptHandler();
// Installs handler for signal_number; interrupted reads, writes and waits carry on.
void InstallSignalHandler(int signal_number, void (*handler)(int));
