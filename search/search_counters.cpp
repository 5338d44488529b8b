/*
 * Holds the running totals of a search; SearchNodes also paces the clock and input checks, and
 * TotalNodes replaces real time when NodeRateLimit is set.
 */
#include "search/search_counters.h"

std::int64_t SearchNodes = 0;
std::int64_t CaptureNodes = 0;
std::int64_t RptCnt = 0;
std::int64_t NullCut = 0;
std::int64_t FutlCut = 0;
std::int64_t LMR = 0;
std::int64_t CheckExtCount = 0;
std::int64_t RecaptureExtCount = 0;
std::int64_t PawnExtCount = 0;
std::int64_t OneReplyExtCount = 0;
std::int64_t HorizonExtCount = 0;
std::int64_t MateExtCount = 0;
std::int64_t QueenThreatExtCount = 0;
