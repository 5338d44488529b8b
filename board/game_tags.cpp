/*
 * Stores the current game's tags and per-ply comments, and clears them together.
 */
#include "board/game_tags.h"

GameTagSet GameTags;
std::array<GameComment, GameHistorySize> MoveComments;

const GameComment* CommentAfterMove(int ply) {
    // The record's pointer decides, whatever the slot itself still holds.
    return GameHistory[ply].comment != nullptr ? &MoveComments[ply] : nullptr;
}

void ClearGameTags() {
    GameTags = GameTagSet{};
    for (int ply = 0; ply < GameHistorySize; ++ply) {
        GameHistory[ply].comment = nullptr;
        GameComment& slot = MoveComments[ply];
        if (slot.text || !slot.nagEnds.empty()) slot = GameComment{};  // most hold nothing
    }
}
