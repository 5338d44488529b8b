#include <cstdlib>

#include "board/board.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movelist.h"
#include "board/tables.h"

std::array<PlyRecord, GameHistorySize> GameHistory;
int GamePly = -1;
int LastIrreversiblePly = 0;
std::array<int, 2> CaptureCount = {0, 0};

namespace {

// Records a search may add on top of the game: the node search's plies and as many again
// for the quiescence search below them.
constexpr int SearchLineReserve = 2 * MaxPly;

// Moves a man of colour in its piece set, its colour set, occupied and the three occupancy
// copies. Neither set holds the target square, so one exclusive-or moves the man; occupied
// and the copies may hold it (a capture).
inline void MoveMan(int colour, int piece, int from, int to) {
    const SquareSet step = SquareBit[from] | SquareBit[to];
    Board.pieceSets[colour][piece] ^= step;
    Board.colourSets[colour] ^= step;
    RemoveFromOccupancyCopies(from);
    AddToOccupancyCopies(to);
}

inline void RemoveMan(int colour, int piece, int square) {
    Board.pieceSets[colour][piece] &= SquareClear[square];
    Board.colourSets[colour] &= SquareClear[square];
}

inline void PutMan(int colour, int piece, int square) {
    Board.pieceSets[colour][piece] |= SquareBit[square];
    Board.colourSets[colour] |= SquareBit[square];
}

// The key of an en-passant square, 0 for none; without a branch, as the square is set after
// every double step and so hard to predict.
inline std::uint64_t EnPassantKeyOf(int ep_square) {
    const std::uint64_t present = ep_square >= 0 ? ~std::uint64_t{0} : 0;
    return EnPassantKey[ep_square & 63] & present;
}

// The piece material a man counts for: its material value, none for a pawn.
constexpr std::array<int, 7> PieceMaterialValue = [] {
    std::array<int, 7> value = MaterialValue;
    value[Pawn] = 0;
    return value;
}();

// The rook's squares of a castling move by the king's target: h to f for g, a to d for c.
inline int CastleRookFrom(int king_to) { return (king_to & 4) ? king_to + 1 : king_to - 2; }
inline int CastleRookTo(int king_to) { return (king_to & 4) ? king_to - 1 : king_to + 1; }

// Moves the rook of a castling move: out when playing, home again when taking back.
void MoveCastlingRook(int colour, int king_to, bool playing) {
    const int home = CastleRookFrom(king_to), castled = CastleRookTo(king_to);
    const int from = playing ? home : castled, to = playing ? castled : home;
    MoveMan(colour, Rook, from, to);
    PieceOnSquare[from] = Empty;
    PieceOnSquare[to] = Rook;
    SetMoveCounts(home, 0, castled, playing ? 1 : 0);
}

// Castling rights that survive a move from or to each square. A right is held only while
// its king and rook stand at home (the position reader grants no other), so a move of the
// king or of a rook from home, or the capture of a rook at home, is a move from or to one
// of these squares, and every move from or to one of them is such a move.
constexpr std::array<std::uint8_t, 64> RightsKept = [] {
    std::array<std::uint8_t, 64> kept{};
    kept.fill(WhiteKingSideCastle | WhiteQueenSideCastle | BlackKingSideCastle |
              BlackQueenSideCastle);
    kept[E1] &= ~(WhiteKingSideCastle | WhiteQueenSideCastle);
    kept[H1] &= ~WhiteKingSideCastle;
    kept[A1] &= ~WhiteQueenSideCastle;
    kept[E8] &= ~(BlackKingSideCastle | BlackQueenSideCastle);
    kept[H8] &= ~BlackKingSideCastle;
    kept[A8] &= ~BlackQueenSideCastle;
    return kept;
}();

// Promotions, en-passant captures and castling: the rest of playing such a move.
constexpr MoveWord SpecialMoveMask = 0x7000 | EnPassantFlag | CastleFlag;

// The key changes of a move part, returned rather than written through references so that
// the caller's keys can stay in registers.
struct KeyChange {
    std::uint64_t position = 0;
    std::uint64_t pawn = 0;
};

KeyChange PlaySpecialPart(int side, MoveWord move, int epBefore) {
    const int opp = side ^ 1;
    KeyChange change;
    const int to = TargetOf(move);
    const int promotion = PromotionOf(move);
    if (promotion != Empty) {
        auto& own = Board.pieceSets[side];
        PieceOnSquare[to] = promotion;
        own[promotion] |= SquareBit[to];
        own[Pawn] &= SquareClear[to];
        change.position ^= PieceSquareKey[side][Pawn][to] ^ PieceSquareKey[side][promotion][to];
        change.pawn ^= PieceSquareKey[side][Pawn][to];
        Board.material[side] += MaterialValue[promotion] - MaterialValue[Pawn];
        Board.pieceMaterial[side] += MaterialValue[promotion];
    }
    if (move & EnPassantFlag) {
        const int victim = side == White ? epBefore - 8 : epBefore + 8;
        ++CaptureCount[side];
        RemoveMan(opp, Pawn, victim);
        RemoveFromOccupancyCopies(victim);
        PieceOnSquare[victim] = Empty;
        change.position ^= PieceSquareKey[opp][Pawn][victim];
        change.pawn ^= PieceSquareKey[opp][Pawn][victim];
        Board.material[opp] -= MaterialValue[Pawn];
    }
    if (move & CastleFlag) {
        MoveCastlingRook(side, to, /*playing=*/true);
        change.position ^= PieceSquareKey[side][Rook][CastleRookFrom(to)] ^
                           PieceSquareKey[side][Rook][CastleRookTo(to)];
        Board.hasCastled[side] = 1;
        LastIrreversiblePly = GamePly;
    }
    return change;
}

void TakeBackSpecialPart(int side, MoveWord move, int from, int to, int epBefore) {
    const int mover_side = side ^ 1;
    const int promotion = PromotionOf(move);
    if (promotion != Empty) {
        auto& own = Board.pieceSets[mover_side];
        own[promotion] &= SquareClear[from];
        own[Pawn] |= SquareBit[from];
        PieceOnSquare[from] = Pawn;
        Board.material[mover_side] += MaterialValue[Pawn] - MaterialValue[promotion];
        Board.pieceMaterial[mover_side] -= MaterialValue[promotion];
    }
    if (move & EnPassantFlag) {
        const int victim = mover_side == White ? epBefore - 8 : epBefore + 8;
        --CaptureCount[mover_side];
        PieceOnSquare[victim] = Pawn;
        PutMan(side, Pawn, victim);
        AddToOccupancyCopies(victim);
        Board.material[side] += MaterialValue[Pawn];
    }
    if (move & CastleFlag) {
        MoveCastlingRook(mover_side, to, /*playing=*/false);
        Board.hasCastled[mover_side] = 0;
    }
}

// The whole of playing a move. Promotions, en passant and castling have a copy of their
// own, so that the common moves' copy calls nothing and saves few registers.
template <bool special>
inline void PlayMoveOf(int side, MoveWord& move) {
    const int opp = side ^ 1;
    // A stored word may carry captured bits from an earlier play: only this play's count.
    MoveWord word = move & ~CapturedMask;
    const int from = SourceOf(word), to = TargetOf(word);
    const int mover = PieceOnSquare[from];
    const int captured = PieceOnSquare[to];
    const int epBefore = Board.epSquare;
    const int rightsBefore = Board.castleRights;
    const int ply = ++GamePly;

    PlyRecord& record = GameHistory[ply];
    record.epSquare = static_cast<std::int16_t>(epBefore);
    record.castleRights = static_cast<std::uint16_t>(rightsBefore);
    record.lastIrreversible = static_cast<std::int16_t>(LastIrreversiblePly);
    record.targetMoveCount = static_cast<std::int16_t>(MoveCountOnSquare[to]);
    record.positionKey = PositionKey;
    record.pawnKey = PawnKey;
    record.comment = nullptr;
    record.movedMen = MovedMen;

    const std::uint64_t step_keys =
        PieceSquareKey[side][mover][from] ^ PieceSquareKey[side][mover][to];
    std::uint64_t key = PositionKey ^ step_keys ^ SideKey ^ EnPassantKeyOf(epBefore);
    std::uint64_t pawn_key = PawnKey;

    // Once every right is lost, a move has none to take away.
    if (rightsBefore != 0) {
        const int rights = rightsBefore & RightsKept[from] & RightsKept[to];
        key ^= CastleRightsKey[rightsBefore ^ rights];
        Board.castleRights = static_cast<std::uint16_t>(rights);
    }

    // A pawn move is irreversible, and a double step sets the en-passant square whether or
    // not an enemy pawn could capture there.
    int epAfter = NoSquare;
    if (mover == Pawn) {
        pawn_key ^= step_keys;
        LastIrreversiblePly = ply;
        if (std::abs(from - to) == 16) {
            epAfter = (from + to) / 2;
            key ^= EnPassantKey[epAfter];
        }
    }
    Board.epSquare = static_cast<std::int16_t>(epAfter);

    MoveMan(side, mover, from, to);
    PieceOnSquare[from] = Empty;
    PieceOnSquare[to] = mover;
    StepMoveCount(from, to);
    if (mover == King) Board.kingSquare[side] = static_cast<std::int16_t>(to);

    if (captured != Empty) {
        ++CaptureCount[side];
        RemoveMan(opp, captured, to);
        word |= captured << 15;
        const std::uint64_t captured_key = PieceSquareKey[opp][captured][to];
        key ^= captured_key;
        if (captured == Pawn) pawn_key ^= captured_key;
        Board.material[opp] -= MaterialValue[captured];
        Board.pieceMaterial[opp] -= PieceMaterialValue[captured];
        LastIrreversiblePly = ply;
    }
    if constexpr (special) {
        const KeyChange change = PlaySpecialPart(side, word, epBefore);
        key ^= change.position;
        pawn_key ^= change.pawn;
    }

    record.move = word;
    move = word;
    Board.sideToMove = static_cast<std::int16_t>(opp);
    PositionKey = key;
    PawnKey = pawn_key;
}

template <bool special>
inline void TakeBackMoveOf(int side, MoveWord move) {
    const int mover_side = side ^ 1;
    const int from = SourceOf(move), to = TargetOf(move);
    const PlyRecord& record = GameHistory[GamePly];
    const int moved = PieceOnSquare[to];
    Board.sideToMove = static_cast<std::int16_t>(mover_side);
    Board.epSquare = record.epSquare;
    Board.castleRights = record.castleRights;
    PositionKey = record.positionKey;
    PawnKey = record.pawnKey;
    LastIrreversiblePly = record.lastIrreversible;
    --GamePly;  // the record stays where it is

    MoveMan(mover_side, moved, to, from);
    PieceOnSquare[from] = moved;
    RestoreMoveCounts(from, MoveCountOnSquare[to] - 1, to, record.targetMoveCount, record.movedMen);
    if (moved == King) Board.kingSquare[mover_side] = static_cast<std::int16_t>(from);

    const int captured = CapturedOf(move);
    PieceOnSquare[to] = captured;
    if (captured != Empty) {
        --CaptureCount[mover_side];
        PutMan(side, captured, to);
        AddToOccupancyCopies(to);
        Board.material[side] += MaterialValue[captured];
        Board.pieceMaterial[side] += PieceMaterialValue[captured];
    }
    if constexpr (special) TakeBackSpecialPart(side, move, from, to, record.epSquare);
}

[[gnu::noinline]] void PlaySpecialMove(int side, MoveWord& move) { PlayMoveOf<true>(side, move); }
[[gnu::noinline]] void TakeBackSpecialMove(int side, MoveWord move) {
    TakeBackMoveOf<true>(side, move);
}

}  // namespace

void PlayMove(int side, MoveWord& move) {
    if (move & SpecialMoveMask) {
        PlaySpecialMove(side, move);
    } else {
        PlayMoveOf<false>(side, move);
    }
}

void TakeBackMove(int side, MoveWord move) {
    if (move & SpecialMoveMask) {
        TakeBackSpecialMove(side, move);
    } else {
        TakeBackMoveOf<false>(side, move);
    }
}

bool GameHasRoomForMove() { return GamePly + 1 + SearchLineReserve < GameHistorySize; }

void PlayNullMove(int side) {
    ++GamePly;
    PlyRecord& record = GameHistory[GamePly];
    record.epSquare = Board.epSquare;
    record.castleRights = Board.castleRights;
    record.positionKey = PositionKey;
    record.move = NullMoveWord;
    PositionKey ^= EnPassantKeyOf(Board.epSquare) ^ SideKey;
    Board.epSquare = NoSquare;
    Board.sideToMove = static_cast<std::int16_t>(side ^ 1);
}

void TakeBackNullMove(int side) {
    const PlyRecord& record = GameHistory[GamePly];
    Board.sideToMove = static_cast<std::int16_t>(side ^ 1);
    Board.epSquare = record.epSquare;
    Board.castleRights = record.castleRights;
    PositionKey = record.positionKey;
    --GamePly;
}
