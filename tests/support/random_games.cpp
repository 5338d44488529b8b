/*
 * Plays random legal moves on the shared board and records each one twice, as PGN text and as a
 * move word in game.moves. The text gathers in line, which is moved to pgn once it grows long.
 * Each choice draws from rng in a fixed order, so the same generator state and arguments give the
 * same game.
 */
#include "support/random_games.h"

#include <string>

#include "board/board.h"
#include "board/history.h"
#include "board/movegen.h"
#include "board/movelist.h"
#include "board/notation.h"
#include "board/start_position.h"

RandomGame MakeRandomGame(std::mt19937& rng, int index, int maxHalfMoves, GameNotes notes) {
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    const bool crlf = chance(30);
    const std::string eol = crlf ? "\r\n" : "\n";
    RandomGame game;
    std::string& pgn = game.pgn;
    pgn += "[Event \"Random " + std::to_string(index) + "\"]" + eol;
    pgn += "[White \"Carlsen, Magnus\"]" + eol + "[Black \"Engine \\\"" +
           std::to_string(index) + "\\\"\"]" + eol;
    if (chance(50)) pgn += "[Annotator \"test\"]" + eol;
    pgn += eol;
    if (notes == GameNotes::Some && chance(20)) pgn += "{Leading" + eol + "comment}" + eol;

    ResetToStartPosition();
    ResetGameState();
    // From 1 to maxHalfMoves, which must be above zero because it is the divisor.
    const int length = 1 + static_cast<int>(rng() % maxHalfMoves);
    std::string line;
    bool numberDue = true;  // a black move after a comment gets its number again
    for (int ply = 0; ply < length; ++ply) {
        MoveListBounds[2] = MoveListBounds[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves();
        const int count = MoveListBounds[2] - MoveListBounds[1];
        // Mate or stalemate ends the game before length is reached.
        if (count == 0) break;
        MoveWord move = MoveStack[MoveListBounds[1] + static_cast<int>(rng() % count)].move;
        // SAN depends on the position before the move, so the text is made before PlayMove.
        FormatMoveSan(move, 1);
        const int number = ply / 2 + 1;
        // Ply 4 is written with "3. "; ply 5 gets "3... " only when a note came between.
        if (ply % 2 == 0) line += std::to_string(number) + ". ";
        else if (numberDue) line += std::to_string(number) + "... ";
        line += SanText;
        line += ' ';
        numberDue = false;
        game.moves.push_back(move & MoveIdentityMask);
        PlayMove(Board.sideToMove, move);
        // With notes, 5 of 12 draws add one; without them, 12 goes to default and rng is not
        // drawn.
        switch (notes == GameNotes::Some ? rng() % 12 : 12) {
            case 0: line += "{a comment " + std::to_string(ply) + "} "; numberDue = true; break;
            case 1: line += "$" + std::to_string(rng() % 20) + " "; numberDue = true; break;
            case 2: line += "$1 (" + std::to_string(number) + ". e4 e5) "; numberDue = true; break;
            // This comment runs to the end of its line, so without eol it would swallow the next
            // move.
            case 3: line += "; to the end of the line" + eol; numberDue = true; break;
            case 4: line += "{over" + eol + "two lines} "; numberDue = true; break;
            default: break;
        }
        if (line.size() > 70) {
            pgn += line + eol;
            line.clear();
        }
    }
    const char* const results[] = {"1-0", "0-1", "1/2-1/2", "*"};
    pgn += line + results[rng() % 4] + eol + eol;
    return game;
}

