#include "search/evaluation.h"

#include <algorithm>

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/tables.h"
#include "search/attack_maps.h"
#include "search/exchange.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/king_safety.h"
#include "search/pawn_structure.h"
#include "search/piece_terms.h"
#include "search/search_state.h"
#include "search/special_endings.h"
#include "state/game_state.h"

std::array<int, 2> Lazy = {150, 150};
std::array<int, 2> MaxPosnScore = {150, 150};
std::array<SquareSet, 2> MinorMajorPieces = {0, 0};
std::int64_t PositionsScored = 0;
std::int64_t PositionsFullyScored = 0;

const std::array<TermRoutine, 7> EvalPieceTable = {
    nullptr,        PawnStructureScore, KnightTermsScore, BishopTermsScore,
    RookTermsScore, QueenTermsScore,    KingTermsScore,
};

namespace {

constexpr int TrappedBishopPenalty = 250;
constexpr int HeavyPiecesOnSeventhBonus = 30;
constexpr int HungPiecePenalty = 20;
constexpr int TradeDownMargin = 200;     // material lead from which trading helps
constexpr int WinningMaterial = 550;     // less than a rook cannot force mate alone
constexpr int OppositeBishopsPhase = 6;  // from here opposite bishops halve the score
constexpr int LazyExitLastPhase = 6;     // with less material every term may matter
constexpr int TwoMinorsMaterial = 700;

const SquareSet& PawnsOf(int colour) {
    return Board.pieceSets[colour][Pawn];
}

// A bishop on the enemy's a-/h-pawn corner, cut off by a pawn it cannot take safely.
struct TrapPattern {
    int bishop;
    int pawn;
};
constexpr std::array<std::array<TrapPattern, 2>, 2> TrapPatterns = {{
    {{{A7, B6}, {H7, G6}}},
    {{{A2, B3}, {H2, G3}}},
}};

// Kept out of line, so that the corner test in front of it costs no register saving.
[[gnu::noinline]] int TrapPenalties(int colour) {
    int trap = 0;
    for (const TrapPattern& pattern : TrapPatterns[colour]) {
        if ((Board.pieceSets[colour][Bishop] & SquareBit[pattern.bishop]) &&
            (PawnsOf(colour ^ 1) & SquareBit[pattern.pawn]) &&
            ExchangeBalance(MakeMove(pattern.bishop, pattern.pawn)) < 0)
            trap -= TrappedBishopPenalty;
    }
    return trap;
}

// Nearly always no bishop stands in the corners: that test is kept apart from the rest so
// that it costs no call.
int TrappedBishopScore(int colour) {
    static constexpr std::array<SquareSet, 2> Corners = {SquareSetOf({A7, H7}),
                                                         SquareSetOf({A2, H2})};
    return (Board.pieceSets[colour][Bishop] & Corners[colour]) ? TrapPenalties(colour) : 0;
}

// Two heavy pieces on the seventh earn their bonus when the enemy king is held on its
// first rank or enemy pawns stand on the seventh.
[[gnu::noinline]] int HeavyPiecesTargets(int colour) {
    const int enemy = colour ^ 1;
    const bool targets = (Board.pieceSets[enemy][King] & EighthRankMask[colour]) ||
                         (PawnsOf(enemy) & SeventhRankMask[colour]);
    return targets ? HeavyPiecesOnSeventhBonus : 0;
}

// They seldom stand there: that test, like the corner test above, costs no call.
inline int HeavyPiecesOnSeventh(int colour) {
    const SquareSet heavy = Board.pieceSets[colour][Rook] | Board.pieceSets[colour][Queen];
    if (PopCount64(heavy & SeventhRankMask[colour]) < 2) return 0;
    return HeavyPiecesTargets(colour);
}

// The side ahead wants pieces off and pawns on; the side behind the opposite.
int TradeDownTerm(int balance) {
    const int pawns = PopCount64(PawnsOf(White) | PawnsOf(Black));
    const int men = PopCount64(Board.occupied) - pawns;
    if (balance >= TradeDownMargin) return 4 * (RootPieceCount - men) + 8 * (pawns - RootPawnCount);
    if (balance <= -TradeDownMargin)
        return 4 * (men - RootPieceCount) + 8 * (RootPawnCount - pawns);
    return 0;
}

bool OppositeColouredBishopsOnly() {
    const SquareSet white = Board.pieceSets[White][Bishop];
    const SquareSet black = Board.pieceSets[Black][Bishop];
    if (MinorMajorPieces[White] != white || MinorMajorPieces[Black] != black) return false;
    return ((white & LightSquares) && (black & DarkSquares)) ||
           ((white & DarkSquares) && (black & LightSquares));
}

// A lead without pawns that is less than a rook, or only knights, cannot win.
bool CannotWin(int colour) {
    return !PawnsOf(colour) && (Board.material[colour] < WinningMaterial ||
                                MinorMajorPieces[colour] == Board.pieceSets[colour][Knight]);
}

bool HasTwoKnightsOnly(int colour) {
    return Board.material[colour] == TwoMinorsMaterial &&
           PopCount64(Board.pieceSets[colour][Knight]) == 2;
}

// The piece part of the full path: hung pieces, pins and the four piece routines, side to
// move minus the other side. It depends on the men and the engine's colour alone, and the
// searches score many positions again, so the part last worked out for each of some
// sixty thousand position keys is kept and served again. One word an entry, so that the
// table takes half the cache: the key's bits above the index, the engine's colour, and
// the part offset to be positive; 0 there marks an entry never written.
constexpr int PiecePartIndexBits = 16;
constexpr std::uint64_t PiecePartIndexMask = (std::uint64_t{1} << PiecePartIndexBits) - 1;
constexpr int PiecePartOffset = 1 << 14;  // parts from -16383 to 16383 are kept
constexpr std::uint64_t PiecePartValueMask = 2 * PiecePartOffset - 1;
std::array<std::uint64_t, std::size_t{1} << PiecePartIndexBits> PiecePartTable = {};

std::uint64_t& PiecePartSlot() {
    return PiecePartTable[PositionKey & PiecePartIndexMask];
}

std::uint64_t PiecePartTag() {
    return (PositionKey & ~PiecePartIndexMask) |
           static_cast<std::uint64_t>(ComputerSide) << (PiecePartIndexBits - 1);
}

int PiecePart(int side, int other) {
    std::uint64_t& entry = PiecePartSlot();
    const std::uint64_t tag = PiecePartTag();
    if ((entry & ~PiecePartValueMask) == tag && (entry & PiecePartValueMask) != 0)
        return static_cast<int>(entry & PiecePartValueMask) - PiecePartOffset;
    BuildAttackMaps();
    CountHungPieces(side);
    CountHungPieces(other);
    int pieces = -HungPiecePenalty * (HungCount[side] - HungCount[other]);
    CollectPinnedPieces(PinnedSet);
    // Unrolled, the table's entries are known and called directly.
#pragma GCC unroll 4
    for (int code = Knight; code <= Queen; ++code)
        pieces += EvalPieceTable[code](side) - EvalPieceTable[code](other);
    if (pieces > -PiecePartOffset && pieces < PiecePartOffset)
        entry = tag | static_cast<std::uint64_t>(pieces + PiecePartOffset);
    return pieces;
}

bool HasSameColouredBishopPair(int colour) {
    const SquareSet bishops = Board.pieceSets[colour][Bishop];
    return Board.material[colour] == TwoMinorsMaterial &&
           (PopCount64(bishops & LightSquares) == 2 || PopCount64(bishops & DarkSquares) == 2);
}

}  // namespace

void ForgetPiecePart() { PiecePartSlot() = 0; }

void RefreshMinorMajorPieces() {
    for (int colour = White; colour <= Black; ++colour) {
        const auto& men = Board.pieceSets[colour];
        MinorMajorPieces[colour] = men[Knight] | men[Bishop] | men[Rook] | men[Queen];
    }
}

int PositionScore(int alpha, int beta) {
    const int side = Board.sideToMove;
    const int other = side ^ 1;
    const int balance = Board.material[side] - Board.material[other];

    // Near mate scores only the material matters.
    if (alpha > MateThreshold || beta < -MateThreshold) return balance;

    if (Board.material[White] + Board.material[Black] == MaterialValue[Pawn])
        return KingPawnKingScore(side);
    if (Board.material[other] == 0 && !PawnsOf(side)) return BareKingScore(side, other);
    if (Board.material[side] == 0 && !PawnsOf(other)) return BareKingScore(side, side);

    ++PositionsScored;
    // The slots of the tables read by key below are fetched while the other terms run.
    __builtin_prefetch(&PiecePartSlot());
    for (const PawnHashEntry* table : PawnHashTable)
        __builtin_prefetch(&table[PawnKey & PawnHashIndexMask]);
    Phase = PhaseFromMaterial();
    RefreshMinorMajorPieces();

    int score = balance;
    const bool farOutsideWindow =
        balance + MaxPosnScore[side] < alpha || balance - MaxPosnScore[other] > beta;
    if (Phase > LazyExitLastPhase || !farOutsideWindow) {
        // The cheap terms; the pawn terms run first because the king and piece terms read
        // the passed and weak pawns they publish.
        int cheap = DevelopmentScore(side) - DevelopmentScore(other);
        cheap += PawnStructureScore(side) - PawnStructureScore(other);
        cheap += KingTermsBalance(side);
        cheap += TrappedBishopScore(side) - TrappedBishopScore(other);
        cheap += HeavyPiecesOnSeventh(side) - HeavyPiecesOnSeventh(other);
        score = balance + cheap;

        if (score + Lazy[side] >= alpha && score - Lazy[side] <= beta) {
            ++PositionsFullyScored;
            const int pieces = PiecePart(side, other);
            Lazy[side] = std::max(Lazy[side], pieces);
            MaxPosnScore[side] = std::max(MaxPosnScore[side], pieces + cheap);
            score = balance + cheap + pieces;
        }
    }

    score += TradeDownTerm(balance);
    if (Phase >= OppositeBishopsPhase && OppositeColouredBishopsOnly()) score /= 2;
    if (score > 0 && CannotWin(side)) return DrawScore;
    if (score < 0 && CannotWin(other)) return DrawScore;
    return score;
}

std::uint16_t DrawByRuleOrMaterial() {
    const int quietPlies = GamePly - LastIrreversiblePly;
    if (quietPlies < 5) return 0;
    if (quietPlies > 100) return 1;
    if (PawnsOf(White) || PawnsOf(Black)) return 0;

    const int white = Board.material[White];
    const int black = Board.material[Black];
    if (white < WinningMaterial || HasTwoKnightsOnly(White)) {
        if (black < WinningMaterial || HasTwoKnightsOnly(Black)) return 1;
        return white < WinningMaterial && HasSameColouredBishopPair(Black);
    }
    return black < WinningMaterial && HasSameColouredBishopPair(White);
}
