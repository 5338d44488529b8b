// The texts of the current game as a PGN file gave them: its tags and the comments after
// its moves. Owner: board/game_tags.cpp; the PGN reader fills them, the PGN writer reads
// them, and every new game record makes them absent.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/history.h"

using GameText = std::optional<std::string>;  // absent until set

// Comment text in the order read, with nothing between the pieces: brace comments with
// their braces, ";" comments with a line feed, numeric annotations and variations. The
// text alone cannot tell the annotation "$1" followed by the variation "(2. f4)" from one
// annotation "$1(2.", so the offsets where each annotation ended are kept beside it.
struct GameComment {
    GameText text;
    std::vector<std::size_t> nagEnds;
};

struct GameTagSet {
    GameComment LeadingComment;  // met before the first move
    GameText ExtraTags;          // [Name "value"] lines of tags without a field, each with LF
    GameText Result;             // tag values exactly as between the quotes, escapes kept
    GameText BlackElo;
    GameText WhiteElo;
    GameText Black;
    GameText White;
    GameText Round;
    GameText Date;
    GameText Site;
    GameText Event;
};

extern GameTagSet GameTags;

// The comment store behind GameHistory[ply].comment: that pointer is its text while it is
// not nullptr; a slot whose record points nowhere holds nothing of the current game.
extern std::array<GameComment, GameHistorySize> MoveComments;

// The comment after the move of ply, nullptr when it has none.
const GameComment* CommentAfterMove(int ply);

// Makes every tag and comment absent.
void ClearGameTags();
