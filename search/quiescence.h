// The capture search below the horizon of the node search. Owner: search/quiescence.cpp.
#pragma once

// Ordering score of a capture that loses material; such a capture is never searched.
constexpr int LosingCaptureScore = -32767;
// A capture is searched only when it may bring the score within this of alpha.
constexpr int QuiescenceMargin = 150;

// Fail-soft score of the position for the side to move, looking only at captures and
// promotions, or at every evasion when in check; the static score is a floor.
int CaptureSearch(int ply, int alpha, int beta);
// The same for a node that the node search hands over: it has found the position not drawn
// and knows whether the side to move is in check.
int CaptureSearchHandedOver(int ply, int alpha, int beta, bool inCheck);
