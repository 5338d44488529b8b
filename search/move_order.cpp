#include "search/move_order.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "board/board.h"
#include "board/movegen.h"
#include "board/tables.h"
#include "search/exchange.h"

// Kept per ply because a picker is suspended while the children of the offered move run their own
// pickers at deeper plies.
std::array<std::int16_t, PlySlots> PickStageAtPly = {};
std::array<int, PlySlots> PickCursorAtPly = {};
std::array<int, PlySlots> SelectCursorAtPly = {};

namespace {

// MoveStack index of the best entry from the ply's cursor on, when the last pick there found
// it; UnknownBest otherwise. Every stage that opens a list forgets it.
std::array<int, PlySlots> NextBestAtPly = {};

constexpr int CaptureGainWeight = 12;  // exchange gain counts twelve times the victim
constexpr int CastlingBonus = 500;     // castling is tried before other quiet moves
constexpr int PassedPawnPushBonus = 50;

// Ranking bases of complete lists: the hash move first, then captures and promotions by
// value, then killers, then the rest; history and centralisation are added to every base.
constexpr int HashMoveBase = 0;
// The bases lie 1000 apart but are no hard borders, since further terms are added. The node search
// rewards a move with depth * depth, so ten rewards at depth 10 lift a quiet move by 1000, to the
// killer base.
constexpr int CaptureBase = -30767;
constexpr int KillerBase = -31767;
constexpr int QuietBase = -32767;

// Strips the bits outside the identity mask, so that a generated entry compares equal to the
// stored hash move and killers, which are kept in masked form.
MoveWord Identity(MoveWord move) { return move & MoveIdentityMask; }

// Appends move to the ply's list and offers it.
int OfferAppended(MoveEntry** out, int ply, MoveWord move) {
    // Raises the ply's upper bound. The score is left unset, which is harmless only because the
    // next generating stage starts its cursor behind this entry.
    MoveEntry& entry = MoveStack[MoveListBounds[ply + 1]++];
    entry.move = move;
    *out = &entry;
    return 1;
}

// Offers the next selected entry from the cursor on that is none of the skipped moves.
int OfferSelected(MoveEntry** out, int ply, MoveWord skipA, MoveWord skipB, MoveWord skipC) {
    int& cursor = PickCursorAtPly[ply];
    while (cursor < MoveListBounds[ply + 1]) {
        NextBestAtPly[ply] = BringBestToFront(cursor, MoveListBounds[ply + 1], NextBestAtPly[ply]);
        MoveEntry& entry = MoveStack[cursor++];
        const MoveWord move = Identity(entry.move);
        if (move == skipA || move == skipB || move == skipC) continue;
        *out = &entry;
        return 1;
    }
    return 0;
}

// A stage that generates a list of its own, after the entries offered so far: its picks
// start at the list's first entry, and no best entry is known yet.
void OpenListStage(int ply, std::int16_t stage) {
    PickStageAtPly[ply] = stage;
    PickCursorAtPly[ply] = MoveListBounds[ply + 1];
    NextBestAtPly[ply] = UnknownBest;
}

// A killer was stored in another position reached at this ply, so it must be checked against the
// present one. One equal to the hash move has already had its turn.
bool KillerFits(MoveWord killer, int ply) {
    return killer != NoMove && killer != HashMoveAtPly[ply] && MoveFitsPosition(killer);
}

}  // namespace

int BringBestToFront(int cursor, int end, int knownBest) {
    if (knownBest != UnknownBest) {
        std::swap(MoveStack[cursor], MoveStack[knownBest]);
        return UnknownBest;
    }
    // The scan runs at every pick of every node, so it decides nothing by branches: each
    // entry's key is its score in the high half less its index, and the two highest keys
    // are the two best scores at their earliest entries.
    const auto key = [](int i) { return (std::int64_t{MoveStack[i].score} << 32) - i; };
    const auto index = [](std::int64_t key) {
        return static_cast<int>(static_cast<std::uint32_t>(-key));
    };
    constexpr std::int64_t NoKey = std::numeric_limits<std::int64_t>::min();  // below all
    std::int64_t top = key(cursor), second = NoKey;
    for (int i = cursor + 1; i < end; ++i) {
        const std::int64_t k = key(i);
        second = std::max(second, std::min(top, k));
        top = std::max(top, k);
    }
    const int best = index(top);
    std::swap(MoveStack[cursor], MoveStack[best]);
    // The swap moved the entry at the cursor back to the best one's place, which lowers its
    // key alone; every other key, the second best's among them, stays as it was.
    if (second == NoKey || (index(second) == cursor && best != cursor)) return UnknownBest;
    return index(second);
}

void BringBestToFront(int cursor, int end) { BringBestToFront(cursor, end, UnknownBest); }

int CentralisationTerm(MoveWord move) {
    return FileRankDistance[SourceOf(move)][D5] - FileRankDistance[TargetOf(move)][E4];
}

// Must be called before the move is played, as it finds the pawn on the source square.
int PassedPawnBonus(int side, MoveWord move) {
    if (PieceOnSquare[SourceOf(move)] != Pawn) return 0;
    const SquareSet enemyPawns = Board.pieceSets[side ^ 1][Pawn];
    return (PassedPawnZone[side][TargetOf(move)] & enemyPawns) ? 0 : PassedPawnPushBonus;
}

namespace {

// A quiet move, once their list is open: neither the hash move nor a killer again.
int OfferQuietMove(MoveEntry** out, int ply) {
    return OfferSelected(out, ply, HashMoveAtPly[ply], KillerA[ply], KillerB[ply]);
}

// The stages up to the opening of the quiet-move list.
[[gnu::noinline]] int PickFromEarlierStage(MoveEntry** out, int ply) {
    const int side = Board.sideToMove;
    const MoveWord hashMove = HashMoveAtPly[ply];
    switch (PickStageAtPly[ply]) {
        case PickStart:
            MoveListBounds[ply + 1] = MoveListBounds[ply];
            if (hashMove != NoMove) {
                PickStageAtPly[ply] = PickCaptures;
                if (MoveFitsPosition(hashMove)) return OfferAppended(out, ply, hashMove);
            }
            [[fallthrough]];
        case PickCaptures:
            OpenListStage(ply, PickNextCapture);
            GenerateCaptureMoves(ply);
            for (int i = PickCursorAtPly[ply]; i < MoveListBounds[ply + 1]; ++i) {
                MoveEntry& entry = MoveStack[i];
                entry.score = CaptureGainWeight * ExchangeBalance(entry.move) +
                              MaterialValue[PieceOnSquare[TargetOf(entry.move)]];
            }
            [[fallthrough]];
        case PickNextCapture:
            if (OfferSelected(out, ply, hashMove, hashMove, hashMove)) return 1;
            if (KillerFits(KillerA[ply], ply)) {
                PickStageAtPly[ply] = PickKillerB;
                return OfferAppended(out, ply, KillerA[ply]);
            }
            [[fallthrough]];
        case PickKillerB:
            if (KillerFits(KillerB[ply], ply)) {
                PickStageAtPly[ply] = PickQuietMoves;
                return OfferAppended(out, ply, KillerB[ply]);
            }
            [[fallthrough]];
        case PickQuietMoves:
            OpenListStage(ply, PickNextQuiet);
            GenerateQuietMoves(ply);
            if (PickCursorAtPly[ply] == MoveListBounds[ply + 1]) return 0;
            for (int i = PickCursorAtPly[ply]; i < MoveListBounds[ply + 1]; ++i) {
                MoveEntry& entry = MoveStack[i];
                entry.score = HistoryScore[side][entry.move & FromToMask] +
                              CentralisationTerm(entry.move) +
                              ((entry.move & CastleFlag) ? CastlingBonus : 0);
            }
            return OfferQuietMove(out, ply);
        default:
            return 0;
    }
}

}  // namespace

int PickNextMove(MoveEntry** out, int ply) {
    // Most picks go on with the quiet moves: tested first, they need no frame of the stages.
    if (PickStageAtPly[ply] == PickNextQuiet) return OfferQuietMove(out, ply);
    return PickFromEarlierStage(out, ply);
}

int PickBestRemainingMove(MoveEntry** out, int ply) {
    int& cursor = SelectCursorAtPly[ply];
    if (PickStageAtPly[ply] == PickStart) {
        PickStageAtPly[ply] = PickNextQuiet;
        cursor = MoveListBounds[ply];
        NextBestAtPly[ply] = UnknownBest;
    } else if (PickStageAtPly[ply] != PickNextQuiet) {
        return 0;
    }
    if (cursor >= MoveListBounds[ply + 1]) return 0;
    NextBestAtPly[ply] = BringBestToFront(cursor, MoveListBounds[ply + 1], NextBestAtPly[ply]);
    *out = &MoveStack[cursor++];
    return 1;
}

void RankMovesAtPly(int ply) {
    const int side = Board.sideToMove;
    for (int i = MoveListBounds[ply]; i < MoveListBounds[ply + 1]; ++i) {
        MoveEntry& entry = MoveStack[i];
        const MoveWord move = Identity(entry.move);
        const int victim = PieceOnSquare[TargetOf(move)];
        // The killers of two plies earlier belong to the same side. The ply test keeps that index
        // above zero.
        const bool killer = move == KillerA[ply] || move == KillerB[ply] ||
                            (ply > 2 && (move == KillerA[ply - 2] || move == KillerB[ply - 2]));
        int base;
        // The order of the tests matters: a hash move that captures keeps base 0. Otherwise a
        // victim worth 500 taken by a man worth 100, without promotion, gives 400 - 30767 =
        // -30367.
        if (move == HashMoveAtPly[ply])
            base = HashMoveBase;
        else if (victim != Empty || PromotionOf(move) != 0)
            base = MaterialValue[PromotionOf(move)] + MaterialValue[victim] -
                   MaterialValue[PieceOnSquare[SourceOf(move)]] + CaptureBase;
        else if (killer)
            base = KillerBase;
        else
            base = QuietBase;
        entry.score = base + HistoryScore[side][move & FromToMask] + CentralisationTerm(move) +
                      PassedPawnBonus(side, move);
    }
}
