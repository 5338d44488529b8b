// Statistics of the search in progress: zeroed by Iterate at every search start and printed
// in its statistics block. 64-bit so that long analysis never wraps.
// Owner: search/search_counters.cpp.
#pragma once

#include <cstdint>

extern std::int64_t SearchNodes;          // main-search nodes
extern std::int64_t CaptureNodes;         // quiescence nodes
extern std::int64_t RptCnt;               // repetition draws found
extern std::int64_t NullCut;              // null-move searches that failed high
extern std::int64_t FutlCut;              // later moves pruned by futility
extern std::int64_t LMR;                  // reduced searches that stayed at or below alpha
extern std::int64_t CheckExtCount;        // check extensions
extern std::int64_t RecaptureExtCount;    // recapture extensions
extern std::int64_t PawnExtCount;         // promotion and advanced-pawn extensions
extern std::int64_t OneReplyExtCount;     // single-evasion extensions
extern std::int64_t HorizonExtCount;      // undefended-interposition extensions
extern std::int64_t MateExtCount;         // null-move mate-threat extensions
extern std::int64_t QueenThreatExtCount;  // queen mate-threat extensions

// Every reported node total.
inline std::int64_t TotalNodes() { return SearchNodes + CaptureNodes; }
