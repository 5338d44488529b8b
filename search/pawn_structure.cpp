#include "search/pawn_structure.h"

#include <cstdlib>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/keys.h"
#include "board/tables.h"
#include "search/evaluation.h"
#include "search/hash_table.h"
#include "search/iterate.h"

std::array<SquareSet, 2> PassedPawns = {0, 0};
std::array<SquareSet, 2> WeakPawns = {0, 0};

namespace {

// White's view, rank 8 first; Black reads it mirrored top to bottom.
constexpr std::array<int, 64> PawnSquareBonusFromTop = {
    0,  0,  0,  0,   0,   0,  0,  0,   //
    4,  8,  12, 16,  16,  12, 4,  4,   //
    4,  8,  12, 16,  16,  12, 4,  4,   //
    2,  2,  12, 16,  16,  12, 2,  2,   //
    0,  0,  0,  25,  25,  0,  0,  0,   //
    -2, -2, -2, 6,   6,   -2, -2, -2,  //
    5,  5,  5,  -10, -10, 5,  5,  5,   //
    0,  0,  0,  0,   0,   0,  0,  0,   //
};

// Isolated pawn penalty by file, with and without an enemy pawn on the same file.
constexpr std::array<int, 8> IsolatedWithEnemyOnFile = {8, 10, 12, 14, 14, 12, 10, 8};
constexpr std::array<int, 8> IsolatedOnOpenFile = {22, 24, 26, 28, 28, 26, 24, 22};

constexpr int PawnContactPenalty = 18;
constexpr int UnmovedPawnsPenalty = 10;
constexpr int EnemyPawnWedgePenalty = 10;
constexpr int RamPenalty = 10;
constexpr int ShelterLeverBonus = 40;
constexpr int ConnectedPassersBonus = 50;
constexpr int BlockedCentrePawnPenalty = 48;
constexpr int PawnStormBase = 50;
constexpr int PawnStormLastPhase = 5;

constexpr std::array<SquareSet, 2> AdvancedPasserMask = {RankSet(5) | RankSet(6),
                                                         RankSet(2) | RankSet(1)};

// Whole-set steps; square s is bit 63 - s, so a rank up is a right shift by 8.
constexpr SquareSet FileA = 0x8080808080808080;
constexpr SquareSet FileH = 0x0101010101010101;
SquareSet East(SquareSet set) { return (set & ~FileH) >> 1; }
SquareSet West(SquareSet set) { return (set & ~FileA) << 1; }
SquareSet Sides(SquareSet set) { return East(set) | West(set); }
SquareSet Forward(int colour, SquareSet set) { return colour == White ? set >> 8 : set << 8; }
SquareSet Backward(int colour, SquareSet set) { return colour == White ? set << 8 : set >> 8; }
// The men's squares and every square towards rank 1 (down) or rank 8 (up) of them on their
// files, filled in doubling steps.
SquareSet FillDown(SquareSet set) {
    set |= set << 8;
    set |= set << 16;
    return set | set << 32;
}
SquareSet FillUp(SquareSet set) {
    set |= set >> 8;
    set |= set >> 16;
    return set | set >> 32;
}
// Every square behind the men of a set on their files, the men's own squares left out.
SquareSet SpanBehind(int colour, SquareSet set) {
    return colour == White ? FillDown(set << 8) : FillUp(set >> 8);
}
// The men's squares and every square ahead of them on their files.
SquareSet SpanAheadFrom(int colour, SquareSet set) {
    return colour == White ? FillUp(set) : FillDown(set);
}

// The files that hold a man of the set, file a as bit 7 and file h as bit 0.
int FilesOf(SquareSet set) {
    set |= set >> 32;
    set |= set >> 16;
    set |= set >> 8;
    return static_cast<int>(set & 0xFF);
}
template <typename Visit>
void ForEachFile(int files, Visit visit) {
    for (; files; files &= files - 1) visit(7 - __builtin_ctz(files));
}

// Passed: no enemy pawn ahead on its own or a neighbouring file, and no own pawn ahead on
// its file (of doubled passers only the front one counts).
SquareSet PassedOf(int colour, SquareSet own, SquareSet enemy) {
    const SquareSet enemyWatch = SpanBehind(colour, enemy);
    return own & ~(enemyWatch | Sides(enemyWatch)) & ~SpanBehind(colour, own);
}

// Backward pawns, the two tests pawn by pawn: no own pawn stands on a neighbouring file
// level with or behind the square in front of it (or, from the start rank, the square two
// ahead), so none defends that square either, and an enemy pawn attacks it. The first test
// needs the square in front empty; the second does not.
SquareSet BackwardOf(int colour, SquareSet own, SquareSet enemy) {
    const SquareSet supported = Sides(SpanAheadFrom(colour, own));
    const SquareSet attacked = Sides(Forward(colour ^ 1, enemy));
    const SquareSet firstTest =
        own & ~supported & ~Backward(colour, own | enemy) & Backward(colour, attacked);
    const SquareSet secondTest = own & SeventhRankMask[colour ^ 1] &
                                 ~Backward(colour, supported) &
                                 Backward(colour, Backward(colour, attacked));
    return firstTest | secondTest;
}

// Pawns that attack an enemy pawn on one side while defending an own pawn on the other.
SquareSet InContactOf(int colour, SquareSet own, SquareSet enemy) {
    const SquareSet enemyBehind = Backward(colour, enemy);
    const SquareSet ownBehind = Backward(colour, own);
    return own & ((West(enemyBehind) & East(ownBehind)) | (East(enemyBehind) & West(ownBehind)));
}

// The part of the score that depends on the pawns, the phase and the searching side only.
// Out of line: most calls find it in the pawn table.
[[gnu::noinline]] int HashedPawnScore(int colour, SquareSet own, SquareSet enemy) {
    const int weakPenalty = Phase + 8;
    int score = 0;
    // White's pawns mirrored top to bottom stand where the table reads them.
    ForEachSquare(MirroredFor(colour ^ 1, own),
                  [&](int sq) { score += PawnSquareBonusFromTop[sq]; });
    const SquareSet passed = PassedOf(colour, own, enemy);
    ForEachSquare(passed, [&](int sq) {
        score += PassedPawnRankBonus[colour][RankOf(sq)] * Phase / 12;
    });
    SquareSet weak = BackwardOf(colour, own, enemy);
    score -= weakPenalty * PopCount64(weak);
    score -= PawnContactPenalty * PopCount64(InContactOf(colour, own, enemy));

    // Doubled: once per file with a pawn behind another. Isolated: every pawn of a file
    // with no own pawn on a neighbouring file.
    score -= weakPenalty * PopCount64(FilesOf(own & SpanBehind(colour, own)));
    const int files = FilesOf(own);
    ForEachFile(files & ~((files << 1) | (files >> 1)), [&](int file) {
        const SquareSet onFile = own & FileMask[file];
        weak |= onFile;
        score -= PopCount64(onFile) * ((enemy & FileMask[file]) ? IsolatedWithEnemyOnFile[file]
                                                                : IsolatedOnOpenFile[file]);
    });

    if (colour == SearchingSide) {
        if (PopCount64(own) == 8) score -= UnmovedPawnsPenalty;
        if ((enemy & PawnPatternMask[colour ^ 1]) == PawnPatternMask[colour ^ 1])
            score -= EnemyPawnWedgePenalty;
        const SquareSet inFront = colour == White ? own >> 8 : own << 8;
        const int rams = PopCount64(inFront & enemy & InnerBoard);
        if (rams > 1) score -= RamPenalty * rams;
    }

    PassedPawns[colour] = passed;
    WeakPawns[colour] = weak;
    return score;
}

// A pawn on f6 or c6 next to a king sheltered on g7 or b7 prepares a mating net.
struct ShelterLever {
    int pawn;
    int shelter;
};
constexpr std::array<std::array<ShelterLever, 2>, 2> ShelterLevers = {{
    {{{F6, G7}, {C6, B7}}},
    {{{F3, G2}, {C3, B2}}},
}};
// Their pawn squares, tested first: nearly always no pawn stands there.
constexpr std::array<SquareSet, 2> ShelterLeverPawns = [] {
    std::array<SquareSet, 2> pawns{};
    for (int colour = White; colour <= Black; ++colour)
        for (const ShelterLever& lever : ShelterLevers[colour])
            pawns[colour] |= SquareSetOf({lever.pawn});
    return pawns;
}();

int ShelterLeverScore(int colour, int enemyKing) {
    const SquareSet own = Board.pieceSets[colour][Pawn];
    if (!(own & ShelterLeverPawns[colour]) || !Board.pieceSets[colour][Queen]) return 0;
    const bool kingBehindShelter =
        RankOf(enemyKing) == SeventhRankOf[colour] || RankOf(enemyKing) == EighthRankOf[colour];
    if (!kingBehindShelter) return 0;
    int score = 0;
    for (const ShelterLever& lever : ShelterLevers[colour])
        if ((own & SquareBit[lever.pawn]) && KingStepDistance[enemyKing][lever.shelter] == 1)
            score += ShelterLeverBonus;
    return score;
}

// Two connected passed pawns on the sixth or seventh beat a lone rook or knight.
int ConnectedPassersScore(int colour, int enemyKing) {
    const int enemy = colour ^ 1;
    const SquareSet advanced = PassedPawns[colour] & AdvancedPasserMask[colour];
    if (!advanced) return 0;
    const int enemyPieces = Board.pieceMaterial[enemy];
    const bool loneRookOrKnight = enemyPieces == MaterialValue[Rook] ||
                                  (enemyPieces == MaterialValue[Knight] &&
                                   MinorMajorPieces[enemy] == Board.pieceSets[enemy][Knight]);
    if (!loneRookOrKnight) return 0;
    const bool kingInFront = colour == White ? RankOf(enemyKing) >= 4 : RankOf(enemyKing) <= 3;
    int score = 0;
    for (int file = 0; file < 7; ++file) {
        if (!(advanced & FileMask[file]) || !(advanced & FileMask[file + 1])) continue;
        if (std::abs(FileOf(enemyKing) - file) <= 1 && kingInFront) continue;
        score += ConnectedPassersBonus;
    }
    return score;
}

// A d- or e-pawn at home with a man of either colour right in front of it.
int BlockedCentrePawnScore(int colour) {
    static constexpr std::array<SquareSet, 2> CentreHome = {SquareSetOf({D2, E2}),
                                                            SquareSetOf({D7, E7})};
    const SquareSet home = Board.pieceSets[colour][Pawn] & CentreHome[colour];
    return (home & Backward(colour, Board.occupied)) ? -BlockedCentrePawnPenalty : 0;
}

// Against a bare king, a passed pawn the king cannot catch queens.
int UnstoppablePassersScore(int colour, int enemyKing) {
    if (Board.pieceMaterial[colour ^ 1] != 0) return 0;
    int score = 0;
    ForEachSquare(PassedPawns[colour], [&](int pawn) {
        const SquareSet zone = PawnRaceZone[colour][pawn];
        const bool caught = Board.sideToMove == colour
                                ? (zone & SquareBit[enemyKing]) != 0
                                : (zone & EmptyBoardAttacks[King][enemyKing]) != 0;
        if (!caught) score += 2 * PassedPawnRankBonus[colour][RankOf(pawn)];
    });
    return score;
}

// With the kings on opposite wings, pawns near the enemy king make a storm.
int PawnStormScore(int colour, int enemyKing) {
    const int ownKing = Board.kingSquare[colour];
    if (std::abs(FileOf(ownKing) - FileOf(enemyKing)) < 4) return 0;
    if (PhaseFromMaterial() > PawnStormLastPhase) return 0;
    const int file = FileOf(enemyKing);
    int score = 0;
    ForEachSquare(
        Board.pieceSets[colour][Pawn] & (FileMask[file] | NeighbourFiles[file]),
        [&](int pawn) { score += PawnStormBase - 10 * KingStepDistance[pawn][enemyKing]; });
    return score;
}

}  // namespace

int PawnStructureScore(int colour) {
    const SquareSet own = Board.pieceSets[colour][Pawn];
    if (!own) {
        PassedPawns[colour] = 0;
        WeakPawns[colour] = 0;
        return 0;
    }
    const SquareSet enemy = Board.pieceSets[colour ^ 1][Pawn];

    ++PawnHashProbeCount;
    PawnHashEntry& entry = PawnHashTable[colour][PawnKey & PawnHashIndexMask];
    const auto keyHigh = static_cast<std::uint32_t>(PawnKey >> 32);
    int score;
    if (entry.phase == Phase && entry.keyHigh == keyHigh) {
        ++PawnHashHitCount;
        PassedPawns[colour] = entry.passedPawns;
        WeakPawns[colour] = entry.weakPawns;
        score = entry.score;
    } else {
        score = HashedPawnScore(colour, own, enemy);
        entry = {keyHigh, PassedPawns[colour], WeakPawns[colour], score, Phase};
    }

    const int enemyKing = Board.kingSquare[colour ^ 1];
    score += ShelterLeverScore(colour, enemyKing);
    score += ConnectedPassersScore(colour, enemyKing);
    score += BlockedCentrePawnScore(colour);
    score += UnstoppablePassersScore(colour, enemyKing);
    score += PawnStormScore(colour, enemyKing);
    return score;
}
