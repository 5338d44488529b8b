#include "search/piece_terms.h"

#include <array>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/tables.h"
#include "search/attack_maps.h"
#include "search/pawn_structure.h"
#include "state/game_state.h"

namespace {

// Squares deep in the enemy half where no enemy pawn can ever drive a piece away.
constexpr SquareSet WhiteOutposts =
    SquareSetOf({C4, D4, E4, F4, B5, C5, D5, E5, F5, G5, C6, D6, E6, F6, D7, E7});
constexpr std::array<SquareSet, 2> OutpostTable = {WhiteOutposts,
                                                   MirroredFor(Black, WhiteOutposts)};

constexpr int PinnedMinorPenalty = 30;
constexpr int PinnedRookPenalty = 50;
constexpr int PinnedQueenPenalty = 90;
constexpr int KnightOnEdgePenalty = 13;
constexpr int WeakPawnTargetBonus = 2;
constexpr int BishopPairBonus = 18;
constexpr int FianchettoBonus = 8;
constexpr int OpenFileMaterial = 2300;  // with less material open files matter less
constexpr int RookFacingKingSideBonus = 40;
constexpr int HalfOpenFileBonus = 5;
constexpr int OpenFileBonus = 11;
constexpr int RookBehindPasserBonus = 6;
constexpr int RookInFrontOfPasserPenalty = 10;
constexpr int RookOnSeventhBonus = 30;
constexpr int QueenNearKingBonus = 12;
constexpr int MissingQueenPenalty = 25;

struct OutpostBonus {
    int defended;
    int undefended;
};

// The squares a slider reaches: up to the first man, seeing through the colour's own
// sliders of its kind, which stand in one battery. They differ from its attacks on the
// board only when these stop on a man of the battery: only then are they looked up again.
template <typename ReachThroughBattery>
SquareSet Reach(int square, SquareSet battery, ReachThroughBattery reachThroughBattery) {
    const SquareSet attacks = SliderAttacks[square];
    return (attacks & battery) ? reachThroughBattery() : attacks;
}
// The board as a slider of the code on square sees it through the battery: only the men
// on its own lines need lifting off.
Occupancy ThroughBattery(int code, int square, SquareSet battery) {
    return OccupancyWithout(battery & EmptyBoardAttacks[code][square]);
}
SquareSet DiagonalBattery(int colour) {
    const auto& men = Board.pieceSets[colour];
    return men[Bishop] | men[Queen];
}
SquareSet StraightBattery(int colour) {
    const auto& men = Board.pieceSets[colour];
    return men[Rook] | men[Queen];
}

// The squares near either king that every piece of a colour is measured against.
struct KingZones {
    SquareSet own, enemy;
};
KingZones KingZonesOf(int colour) {
    return {DistanceZone[Board.kingSquare[colour]][2],
            DistanceZone[Board.kingSquare[colour ^ 1]][2]};
}
int Mobility(SquareSet reached, const KingZones& zones) {
    return MobilityNear(reached, zones.own, zones.enemy);
}

int PinnedPenalty(int colour, int code, int perPiece) {
    return -perPiece * PopCount64(Board.pieceSets[colour][code] & PinnedSet);
}

// A weak enemy pawn under real attack, not seen through a battery.
int WeakPawnTarget(int colour, SquareSet attacks) {
    return (attacks & WeakPawns[colour ^ 1]) ? WeakPawnTargetBonus : 0;
}

// Inline for the outpost test, which nearly every piece fails.
inline int OutpostScore(int colour, int square, OutpostBonus bonus) {
    const int enemy = colour ^ 1;
    if (!(OutpostTable[colour] & SquareBit[square])) return 0;
    const SquareSet threats = NeighbourFiles[FileOf(square)] & PassedPawnZone[colour][square];
    if (Board.pieceSets[enemy][Pawn] & threats) return 0;
    const bool defended =
        Board.pieceSets[colour][Pawn] & EmptyBoardAttacks[PawnAttackRow[enemy]][square];
    return defended ? bonus.defended : bonus.undefended;
}

bool IsFianchetto(int colour, int square) {
    const int king = Board.kingSquare[colour];
    if (colour == White)
        return (square == G2 && (king == F1 || king == G1 || king == H1)) ||
               (square == B2 && (king == A1 || king == B1 || king == C1));
    return (square == G7 && (king == F8 || king == G8 || king == H8)) ||
           (square == B7 && (king == A8 || king == B8 || king == C8));
}

// A rook behind a passed pawn supports it; one in front of it blocks it. The passers of
// one colour on the rook's file; upwards when they are White's.
int RookAndPassersOnFile(SquareSet passers, int rookRank, bool upwards) {
    int supported = 0;  // passers the rook stands behind
    int blocked = 0;    // passers the rook stands in front of
    ForEachSquare(passers, [&](int pawn) {
        const int gap = upwards ? RankOf(pawn) - rookRank : rookRank - RankOf(pawn);
        if (gap > 0) ++supported;
        if (gap < 0) ++blocked;
    });
    if (supported == 1) return RookBehindPasserBonus;
    return blocked ? -RookInFrontOfPasserPenalty : 0;
}

int RookFileScore(int colour, int square) {
    const int enemy = colour ^ 1;
    const int file = FileOf(square);
    const int rank = RankOf(square);
    const SquareSet fileMask = FileMask[file];
    int score = 0;
    if (Board.material[White] + Board.material[Black] >= OpenFileMaterial &&
        !(Board.pieceSets[colour][Pawn] & fileMask)) {
        if (file == 5 && FileOf(Board.kingSquare[enemy]) >= 4) score += RookFacingKingSideBonus;
        score += (Board.pieceSets[enemy][Pawn] & fileMask) ? HalfOpenFileBonus : OpenFileBonus;
    }
    // White passers count only when little material is left; black ones always.
    const SquareSet whitePassers = PassedPawns[White] & fileMask;
    if (Phase > 6 && (whitePassers & (RankSet(4) | RankSet(5) | RankSet(6) | RankSet(7))))
        score += RookAndPassersOnFile(whitePassers, rank, /*upwards=*/true);
    const SquareSet blackPassers = PassedPawns[Black] & fileMask;
    if (blackPassers & (RankSet(0) | RankSet(1) | RankSet(2) | RankSet(3)))
        score += RookAndPassersOnFile(blackPassers, rank, /*upwards=*/false);
    return score;
}

// The terms of a colour's pieces of one kind, called only when it has such pieces: out of
// line, so that a routine finding none saves no registers.
[[gnu::noinline]] int KnightsScore(int colour, SquareSet knights) {
    const KingZones zones = KingZonesOf(colour);
    int sum = PinnedPenalty(colour, Knight, PinnedMinorPenalty);
    ForEachSquare(knights, [&](int square) {
        const SquareSet steps = EmptyBoardAttacks[Knight][square];
        int t = Mobility(steps, zones);
        if (CentreRings[3] & SquareBit[square]) t -= KnightOnEdgePenalty;
        t += OutpostScore(colour, square, {20, 10});
        t += WeakPawnTarget(colour, steps);
        sum += t;
    });
    return sum;
}

[[gnu::noinline]] int BishopsScore(int colour, SquareSet bishops) {
    const KingZones zones = KingZonesOf(colour);
    int sum = PinnedPenalty(colour, Bishop, PinnedMinorPenalty);
    const SquareSet battery = DiagonalBattery(colour);
    ForEachSquare(bishops, [&](int square) {
        const SquareSet reach = Reach(square, battery, [&] {
            return BishopAttacksOn(square, ThroughBattery(Bishop, square, battery));
        });
        int t = Mobility(reach, zones);
        t += OutpostScore(colour, square, {16, 8});
        if (IsFianchetto(colour, square)) t += FianchettoBonus;
        t += WeakPawnTarget(colour, SliderAttacks[square]);
        sum += t;
    });
    if (PopCount64(bishops) >= 2) sum += BishopPairBonus;
    return sum;
}

[[gnu::noinline]] int RooksScore(int colour, SquareSet rooks) {
    const int enemy = colour ^ 1;
    const KingZones zones = KingZonesOf(colour);
    int sum = PinnedPenalty(colour, Rook, PinnedRookPenalty);
    const SquareSet battery = StraightBattery(colour);
    ForEachSquare(rooks, [&](int square) {
        const SquareSet reach = Reach(square, battery, [&] {
            return RookAttacksOn(square, ThroughBattery(Rook, square, battery));
        });
        int t = Mobility(reach, zones);
        t += RookFileScore(colour, square);
        t += WeakPawnTarget(colour, SliderAttacks[square]);
        const int rank = RankOf(square);
        if (rank == SeventhRankOf[colour] &&
            ((Board.pieceSets[enemy][King] & RankSet(EighthRankOf[colour])) ||
             (Board.pieceSets[enemy][Pawn] & RankSet(rank))))
            t += RookOnSeventhBonus;
        sum += t;
    });
    return sum;
}

[[gnu::noinline]] int QueensScore(int colour, SquareSet queens) {
    const int enemyKing = Board.kingSquare[colour ^ 1];
    const KingZones zones = KingZonesOf(colour);
    int sum = PinnedPenalty(colour, Queen, PinnedQueenPenalty);
    const SquareSet diagonal = DiagonalBattery(colour);
    const SquareSet straight = StraightBattery(colour);
    ForEachSquare(queens, [&](int square) {
        // Each half of the queen's reach sees through its own battery only.
        const SquareSet reach = Reach(square, diagonal | straight, [&] {
            return BishopAttacksOn(square, ThroughBattery(Bishop, square, diagonal)) |
                   RookAttacksOn(square, ThroughBattery(Rook, square, straight));
        });
        int t = Mobility(reach, zones);
        if (KingStepDistance[square][enemyKing] <= 2) t += QueenNearKingBonus;
        t += WeakPawnTarget(colour, SliderAttacks[square]);
        sum += t;
    });
    return sum;
}

}  // namespace

int KnightTermsScore(int colour) {
    const SquareSet knights = Board.pieceSets[colour][Knight];
    return knights ? KnightsScore(colour, knights) : 0;
}

int BishopTermsScore(int colour) {
    const SquareSet bishops = Board.pieceSets[colour][Bishop];
    return bishops ? BishopsScore(colour, bishops) : 0;
}

int RookTermsScore(int colour) {
    const SquareSet rooks = Board.pieceSets[colour][Rook];
    return rooks ? RooksScore(colour, rooks) : 0;
}

int QueenTermsScore(int colour) {
    const SquareSet queens = Board.pieceSets[colour][Queen];
    if (queens) return QueensScore(colour, queens);
    return colour == ComputerSide ? -MissingQueenPenalty : 0;
}
