#include "search/king_safety.h"

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/tables.h"
#include "search/pawn_structure.h"
#include "search/piece_terms.h"
#include "state/game_state.h"

namespace {

// Where a middlegame king is safest: the castled corners.
constexpr std::array<int, 64> KingCornerBonus = {
    24, 24, 24, 16, 16, 0,  32, 32,  //
    24, 20, 16, 12, 12, 16, 20, 24,  //
    16, 12, 8,  4,  4,  8,  12, 16,  //
    12, 8,  4,  0,  0,  4,  8,  12,  //
    12, 8,  4,  0,  0,  4,  8,  12,  //
    16, 12, 8,  4,  4,  8,  12, 16,  //
    24, 20, 16, 12, 12, 16, 20, 24,  //
    24, 24, 24, 16, 16, 0,  32, 32,  //
};

// Indexed by the number of shielding pawns. Both users count at most three squares, so 0, 1, 2 and
// 3 pawns give -60, -30, 0 and 5.
constexpr std::array<int, 9> PawnShieldBonus = {-60, -30, 0, 5, 30, 30, 30, 30, 30};
// Eighths of the middlegame king score kept, by phase: safety fades with the material.
constexpr std::array<int, 9> KingSafetyScale = {7, 8, 8, 7, 6, 5, 4, 2, 0};
constexpr int EndgamePhase = 6;
constexpr int BackRankPhase = 4;

// The file next to the king whose openness matters most, by the king's file.
constexpr std::array<int, 8> SideFileOf = {1, 0, 1, 2, 5, 6, 7, 6};

// Own rooks there are shut in by the king, by colour and the king's file (a..h).
constexpr std::array<std::array<int, 8>, 2> ShutInRookPattern = {{
    {6, 7, 8, -1, -1, 11, 10, 9},
    {0, 1, 2, -1, -1, 5, 4, 3},
}};

constexpr int OpenFileNoOwnPawn = 10;
constexpr int OpenFileNoEnemyPawn = 6;
constexpr int MissingGPawnPenalty = 30;
constexpr int BrokenCastledShelterPenalty = 20;
// Like the other middlegame terms this counts before KingSafetyScale is applied: at a scale entry
// of 4 its share is 600 * 4 / 8 = 300. Only BackRankPenalty stays outside that scaling.
constexpr int OpenHFilePenalty = 600;
constexpr int ShutInRookPenalty = 10;
constexpr int PawnLeverPenalty = 13;
constexpr int OutnumberedNearKingPenalty = 50;
constexpr int BackRankPenalty = 40;

// White's squares; Black's are their mirror image unless said otherwise.
constexpr SquareSet KingSidePawns = SquareSetOf({F2, G2, H2});
constexpr SquareSet QueenSideCastlePawns = SquareSetOf({B2, C2, D2});
constexpr SquareSet QueenSidePawns = SquareSetOf({A2, B2, C2});
// The enemy pawns that lever against b3 and g3; the same squares for both colours.
constexpr SquareSet QueenSideLevers = SquareSetOf({A4, C4, A5, C5});
constexpr SquareSet KingSideLevers = SquareSetOf({F4, H4, F5, H5});

bool HasAll(SquareSet men, SquareSet squares) {
    return (men & squares) == squares;
}

// The two tests are independent: a file lacking only own pawns costs 10, one lacking only enemy
// pawns 6, and one without pawns 16.
int FileOpennessPenalty(int file, SquareSet own, SquareSet enemy) {
    int score = 0;
    if (!(own & FileMask[file])) score -= OpenFileNoOwnPawn;
    if (!(enemy & FileMask[file])) score -= OpenFileNoEnemyPawn;
    return score;
}

// Judges the shelter castling would still offer, so it is 0 once colour has castled or its king
// has moved. Pawns at home on the side of an unmoved rook are counted and looked up in
// PawnShieldBonus; when both rooks are unmoved, the queen side's count is the one used.
int CastlingShelterScore(int colour, int king, SquareSet own) {
    if (Board.hasCastled[colour] || king != (colour == White ? E1 : E8) ||
        MoveCountOnSquare[king] != 0)
        return 0;
    auto unmovedRookOn = [&](int square) {
        return (Board.pieceSets[colour][Rook] & SquareBit[square]) &&
               MoveCountOnSquare[square] == 0;
    };
    const int homeRank = colour == White ? 0 : 7;
    // -1 means no unmoved rook. It must stay distinct from 0, which is a real count and would cost
    // 60.
    int shelter = -1;
    if (unmovedRookOn(MakeSquare(7, homeRank)))
        shelter = PopCount64(own & MirroredFor(colour, KingSidePawns));
    if (unmovedRookOn(MakeSquare(0, homeRank)))
        shelter = PopCount64(own & MirroredFor(colour, QueenSideCastlePawns));
    return shelter < 0 ? 0 : PawnShieldBonus[shelter];
}

int ComputerSideKingScore(int colour, int king, SquareSet own, SquareSet allPawns) {
    const int enemy = colour ^ 1;
    const int file = FileOf(king);
    int score = 0;
    if (file >= 5 && !(own & FileMask[6]) && (allPawns & SquareBit[colour == White ? F2 : F7]))
        score -= MissingGPawnPenalty;
    const auto& enemyMen = Board.pieceSets[enemy];
    if (file >= 4 && enemyMen[Queen] && enemyMen[Rook] && !(allPawns & FileMask[7]))
        score -= OpenHFilePenalty;
    const int pattern = ShutInRookPattern[colour][file];
    if (pattern >= 0 && (Board.pieceSets[colour][Rook] & CornerPatternMask[pattern]))
        score -= ShutInRookPenalty;
    return score;
}

// A pawn on b3 or g3 gives the enemy a lever to open lines when it attacks on that wing.
int PawnLeverScore(int colour, int king, int enemyKing, SquareSet own, SquareSet enemy) {
    const int file = FileOf(king);
    const int enemyFile = FileOf(enemyKing);
    // The kings must stand on opposite wings. The second test wants this king on files f to h, so
    // at most one of the two penalties applies.
    if (file <= 3 && enemyFile >= 5 && (own & SquareBit[colour == White ? B3 : B6]) &&
        (enemy & QueenSideLevers))
        return -PawnLeverPenalty;
    if (file >= 5 && enemyFile <= 2 && (own & SquareBit[colour == White ? G3 : G6]) &&
        (enemy & KingSideLevers))
        return -PawnLeverPenalty;
    return 0;
}

int EnemyMenNearKingScore(int colour, int king) {
    const SquareSet area = HomeHalf[colour] & BoardWing[FileOf(king) <= 3 ? 1 : 0];
    const int attackers = PopCount64(Board.colourSets[colour ^ 1] & area);
    if (attackers == 0) return 0;
    const auto& men = Board.pieceSets[colour];
    const int defenders = PopCount64((men[Knight] | men[Bishop] | men[Rook] | men[Queen]) & area);
    // Only the surplus costs: three enemy men against one defender lose 50 * 2 = 100, equal
    // numbers nothing. Own pawns and the king are not counted as defenders.
    return attackers > defenders ? -OutnumberedNearKingPenalty * (attackers - defenders) : 0;
}

// A king behind an unbroken row of its own pawns can be mated on its first rank.
int BackRankScore(int colour, int king, SquareSet zone, SquareSet own) {
    // Ranks are taken from the other colour's view: its eighth rank is this colour's first, and
    // its seventh, used below, this colour's second.
    if (Phase < BackRankPhase || RankOf(king) != EighthRankOf[colour ^ 1]) return 0;
    // Two squares for a king in the corner, three elsewhere. One of them without an own pawn is
    // enough to lift the penalty.
    const SquareSet front = zone & SeventhRankMask[colour ^ 1];
    return HasAll(own, front) ? -BackRankPenalty : 0;
}

int EndgameKingScore(int colour, int king, int enemyKing, SquareSet zone) {
    int score = CentreBonus[king] + MobilityTemplate(zone, king, enemyKing);
    // The king belongs in front of the white pawns and near the black ones.
    // The squares in front of the white pawns, a rank up (none off the board).
    ForEachSquare(Board.pieceSets[White][Pawn] >> 8,
                  [&](int front) { score += 5 - 10 * KingStepDistance[king][front]; });
    ForEachSquare(Board.pieceSets[Black][Pawn],
                  [&](int pawn) { score += 5 - KingStepDistance[king][pawn]; });
    if (zone & Board.pieceSets[colour ^ 1][Pawn] & WeakPawns[colour ^ 1]) score += 4;
    return score;
}

int MiddlegameKingScore(int colour, int king, int enemyKing, SquareSet zone) {
    const int enemy = colour ^ 1;
    const int file = FileOf(king);
    const SquareSet own = Board.pieceSets[colour][Pawn];
    const SquareSet enemyPawns = Board.pieceSets[enemy][Pawn];
    const SquareSet allPawns = own | enemyPawns;

    int score = ((6 - Phase) * KingCornerBonus[king] + Phase * CentreBonus[king]) / 6;
    // Own pawns beside the square ahead of the king, and on it (none off the board).
    const SquareSet kingRank = RankSet(RankOf(king));
    const SquareSet aheadRank = colour == White ? kingRank >> 8 : kingRank << 8;
    score += PawnShieldBonus[PopCount64(own & zone & aheadRank)];
    score += CastlingShelterScore(colour, king, own);

    score += FileOpennessPenalty(file, own, enemyPawns);
    score += FileOpennessPenalty(SideFileOf[file], own, enemyPawns);

    if (Board.hasCastled[colour] && file != 4) {
        const SquareSet shelterSquares = file >= 5 ? KingSidePawns : QueenSidePawns;
        if (!HasAll(own, MirroredFor(colour, shelterSquares))) score -= BrokenCastledShelterPenalty;
    }
    if (colour == ComputerSide) score += ComputerSideKingScore(colour, king, own, allPawns);
    score += PawnLeverScore(colour, king, enemyKing, own, enemyPawns);
    score += EnemyMenNearKingScore(colour, king);
    return score * KingSafetyScale[PhaseIndex(Phase)] / 8;
}

int KingTermsOf(int colour, int king, int enemyKing) {
    const SquareSet zone = EmptyBoardAttacks[King][king];
    const int score = Phase >= EndgamePhase ? EndgameKingScore(colour, king, enemyKing, zone)
                                            : MiddlegameKingScore(colour, king, enemyKing, zone);
    return score + BackRankScore(colour, king, zone, Board.pieceSets[colour][Pawn]);
}

// In the endgame the king terms depend on the kings and the pawns alone, which stay put
// while the search moves the other men: both colours' scores for some thousands of such
// keys are kept and served again.
struct EndgameKingEntry {
    std::uint64_t key;  // PawnKey with both kings' square keys
    std::array<std::int32_t, 2> scores;
};
constexpr int EndgameKingEntries = 1 << 13;
std::array<EndgameKingEntry, EndgameKingEntries> EndgameKingTable = {};

}  // namespace

int KingTermsScore(int colour) {
    return KingTermsOf(colour, Board.kingSquare[colour], Board.kingSquare[colour ^ 1]);
}

int KingTermsBalance(int side) {
    const int other = side ^ 1;
    const int king = Board.kingSquare[side];
    const int otherKing = Board.kingSquare[other];
    if (Phase < EndgamePhase)
        return KingTermsOf(side, king, otherKing) - KingTermsOf(other, otherKing, king);
    const std::uint64_t key =
        PawnKey ^ PieceSquareKey[side][King][king] ^ PieceSquareKey[other][King][otherKing];
    EndgameKingEntry& entry = EndgameKingTable[key & (EndgameKingEntries - 1)];
    if (entry.key != key) {
        entry.key = key;
        entry.scores[side] = KingTermsOf(side, king, otherKing);
        entry.scores[other] = KingTermsOf(other, otherKing, king);
    }
    return entry.scores[side] - entry.scores[other];
}
