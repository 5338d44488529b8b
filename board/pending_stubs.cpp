// Temporary stand-ins for the board subsystem so the rest of the program links while the
// board is being written. Each definition disappears as its real one lands.
#include "board/board.h"
#include "board/diagram.h"
#include "board/history.h"
#include "board/keys.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "interface/input_thread.h"

BoardState Board;
std::array<int, 64> PieceOnSquare;
std::array<int, 64> MoveCountOnSquare;

std::array<PlyRecord, GameHistorySize> GameHistory;
int GamePly = -1;
int LastIrreversiblePly = 0;
std::array<int, 2> CaptureCount;

std::array<MoveEntry, MoveStackSize> MoveStack;
std::array<int, MaxPly + 1> MoveListBounds;
std::int32_t GenCnt = 0;

std::uint64_t PositionKey = 0;
std::uint64_t PawnKey = 0;

char SanText[8];
char CoordinateText[6];

void BuildLeadingBitTable() {}
void BuildSquareBitMasks() {}
void BuildEmptyBoardAttackMasks() {}
void BuildRayAndDirectionTables() {}
void BuildPathTable() {}
void BuildRankFileMasks() {}
void BuildPassedPawnMasks() {}
void BuildNeighbourFileMasks() {}
void BuildPawnRaceMasks() {}
void BuildPopCountTable() {}
void BuildRotatedAttackTables() {}
void BuildCornerPatternMasks() {}
void BuildDistanceTables() {}
void FillPositionHashKeys() {}
void RecomputeHashKeys() {}

// Only what the prompt and Ctrl-C need: White to move before the first move.
void ResetToStartPosition() {
    Board.sideToMove = White;
    GamePly = -1;
    PromptSide = White;
    PromptPly = -1;
    InstallInterruptHandler();
}

void PlayMove(int, MoveWord&) {}
void TakeBackMove(int, MoveWord) {}
MoveEntry* ParseMoveText(const char*) { return nullptr; }
void FormatMoveSan(MoveWord, int) { SanText[0] = 0; }
const char* MoveToCoordinates(MoveWord) { return CoordinateText; }
void DrawBoardText() {}
bool GameHasRoomForMove() { return true; }
