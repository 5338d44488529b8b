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

// Moves a man of colour in its piece set, its colour set and the three occupancy copies;
// occupied follows from the colour sets once the whole move is made.
inline void MoveMan(int colour, int piece, int from, int to) {
    auto& sets = Board.pieceSets[colour];
    sets[piece] = (sets[piece] & SquareClear[from]) | SquareBit[to];
    Board.colourSets[colour] = (Board.colourSets[colour] & SquareClear[from]) | SquareBit[to];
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

inline void UpdateOccupied() { Board.occupied = Board.colourSets[White] | Board.colourSets[Black]; }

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

// Rights that survive a move of `mover` from `from` that captures `captured` on `to`.
int RightsAfterMove(int side, int rights, int mover, int from, int to, int captured) {
    const int own_rook_king_side = side == White ? H1 : H8;
    const int own_rook_queen_side = side == White ? A1 : A8;
    const int enemy_rook_king_side = side == White ? H8 : H1;
    const int enemy_rook_queen_side = side == White ? A8 : A1;
    const int own_king_side = side == White ? WhiteKingSideCastle : BlackKingSideCastle;
    const int own_queen_side = side == White ? WhiteQueenSideCastle : BlackQueenSideCastle;
    const int enemy_king_side = side == White ? BlackKingSideCastle : WhiteKingSideCastle;
    const int enemy_queen_side = side == White ? BlackQueenSideCastle : WhiteQueenSideCastle;
    if (mover == King) {
        rights &= ~(own_king_side | own_queen_side);
    } else if (mover == Rook) {
        if (from == own_rook_king_side) rights &= ~own_king_side;
        if (from == own_rook_queen_side) rights &= ~own_queen_side;
    }
    if (captured == Rook) {
        if (to == enemy_rook_king_side) rights &= ~enemy_king_side;
        if (to == enemy_rook_queen_side) rights &= ~enemy_queen_side;
    }
    return rights;
}

}  // namespace

bool GameHasRoomForMove() { return GamePly + 1 + SearchLineReserve < GameHistorySize; }

void PlayMove(int side, MoveWord& move) {
    const int opp = side ^ 1;
    const int from = SourceOf(move), to = TargetOf(move);
    const int mover = PieceOnSquare[from];
    const int captured = PieceOnSquare[to];
    auto& own = Board.pieceSets[side];
    std::uint64_t key = PositionKey, pawn_key = PawnKey;

    // A stored word may carry captured bits from an earlier play: only this play's count.
    move &= ~CapturedMask;

    MoveMan(side, mover, from, to);
    ++GamePly;
    PieceOnSquare[from] = Empty;

    PlyRecord& record = GameHistory[GamePly];
    record.epSquare = Board.epSquare;
    record.castleRights = Board.castleRights;
    record.lastIrreversible = static_cast<std::int16_t>(LastIrreversiblePly);
    record.positionKey = PositionKey;
    record.pawnKey = PawnKey;
    record.targetMoveCount = static_cast<std::int16_t>(MoveCountOnSquare[to]);
    record.comment = nullptr;

    SetMoveCounts(to, MoveCountOnSquare[from] + 1, from, 0);

    if (Board.epSquare >= 0) key ^= EnPassantKey[Board.epSquare];
    const std::uint64_t step_keys = PieceSquareKey[side][mover][from] ^ PieceSquareKey[side][mover][to];
    key ^= step_keys;
    if (mover == King) Board.kingSquare[side] = static_cast<std::int16_t>(to);
    if (mover == Pawn) pawn_key ^= step_keys;

    if (captured != Empty) {
        ++CaptureCount[side];
        RemoveMan(opp, captured, to);
        move |= captured << 15;
        key ^= PieceSquareKey[opp][captured][to];
        if (captured == Pawn) pawn_key ^= PieceSquareKey[opp][Pawn][to];
        Board.material[opp] -= MaterialValue[captured];
        if (captured != Pawn) Board.pieceMaterial[opp] -= MaterialValue[captured];
    }

    const int promotion = PromotionOf(move);
    if (promotion != Empty) {
        PieceOnSquare[to] = promotion;
        own[promotion] |= SquareBit[to];
        own[Pawn] &= SquareClear[to];
        key ^= PieceSquareKey[side][Pawn][to] ^ PieceSquareKey[side][promotion][to];
        pawn_key ^= PieceSquareKey[side][Pawn][to];
        Board.material[side] += MaterialValue[promotion] - MaterialValue[Pawn];
        Board.pieceMaterial[side] += MaterialValue[promotion];
    } else {
        PieceOnSquare[to] = mover;
    }

    if (move & EnPassantFlag) {
        const int victim = side == White ? Board.epSquare - 8 : Board.epSquare + 8;
        ++CaptureCount[side];
        RemoveMan(opp, Pawn, victim);
        RemoveFromOccupancyCopies(victim);
        PieceOnSquare[victim] = Empty;
        key ^= PieceSquareKey[opp][Pawn][victim];
        pawn_key ^= PieceSquareKey[opp][Pawn][victim];
        Board.material[opp] -= MaterialValue[Pawn];
    }

    if ((move & IrreversibleMask) || mover == Pawn) LastIrreversiblePly = GamePly;

    if (move & CastleFlag) {
        MoveCastlingRook(side, to, /*playing=*/true);
        key ^= PieceSquareKey[side][Rook][CastleRookFrom(to)] ^
               PieceSquareKey[side][Rook][CastleRookTo(to)];
        Board.hasCastled[side] = 1;
    }

    if (Board.castleRights) {
        const int rights = RightsAfterMove(side, Board.castleRights, mover, from, to, captured);
        key ^= CastleRightsKey[Board.castleRights & ~rights];
        Board.castleRights = static_cast<std::uint16_t>(rights);
    }

    // The square is set whether or not an enemy pawn could capture there.
    if (mover == Pawn && (from - to == 16 || to - from == 16)) {
        Board.epSquare = static_cast<std::int16_t>((from + to) / 2);
        key ^= EnPassantKey[Board.epSquare];
    } else {
        Board.epSquare = NoSquare;
    }

    key ^= SideKey;
    record.move = move;
    Board.sideToMove = static_cast<std::int16_t>(opp);
    PositionKey = key;
    PawnKey = pawn_key;
    UpdateOccupied();
}

void TakeBackMove(int side, MoveWord move) {
    const int mover_side = side ^ 1;
    const int from = SourceOf(move), to = TargetOf(move);
    const PlyRecord& record = GameHistory[GamePly];
    const int moved = PieceOnSquare[to];
    auto& own = Board.pieceSets[mover_side];

    PieceOnSquare[from] = moved;
    MoveMan(mover_side, moved, to, from);
    SetMoveCounts(from, MoveCountOnSquare[to] - 1, to, record.targetMoveCount);
    if (moved == King) Board.kingSquare[mover_side] = static_cast<std::int16_t>(from);

    const int captured = CapturedOf(move);
    if (captured != Empty) {
        --CaptureCount[mover_side];
        PieceOnSquare[to] = captured;
        PutMan(side, captured, to);
        AddToOccupancyCopies(to);
        Board.material[side] += MaterialValue[captured];
        if (captured != Pawn) Board.pieceMaterial[side] += MaterialValue[captured];
    } else {
        PieceOnSquare[to] = Empty;
    }

    const int promotion = PromotionOf(move);
    if (promotion != Empty) {
        own[moved] &= SquareClear[from];
        own[Pawn] |= SquareBit[from];
        PieceOnSquare[from] = Pawn;
        Board.material[mover_side] += MaterialValue[Pawn] - MaterialValue[promotion];
        Board.pieceMaterial[mover_side] -= MaterialValue[promotion];
    }

    if (move & EnPassantFlag) {
        const int victim = mover_side == White ? record.epSquare - 8 : record.epSquare + 8;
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

    UpdateOccupied();
    Board.sideToMove = static_cast<std::int16_t>(mover_side);
    Board.epSquare = record.epSquare;
    Board.castleRights = record.castleRights;
    PositionKey = record.positionKey;
    PawnKey = record.pawnKey;
    LastIrreversiblePly = record.lastIrreversible;
    --GamePly;
}

void PlayNullMove(int side) {
    ++GamePly;
    PlyRecord& record = GameHistory[GamePly];
    record.epSquare = Board.epSquare;
    record.castleRights = Board.castleRights;
    record.positionKey = PositionKey;
    record.move = NullMoveWord;
    std::uint64_t key = PositionKey;
    if (Board.epSquare >= 0) key ^= EnPassantKey[Board.epSquare];
    PositionKey = key ^ SideKey;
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
