// The side the engine plays and how long it has been out of its book: the game-control
// commands and every new game set them, the search and the evaluation read them.
// Owner: state/game_state.cpp.
#pragma once

extern int ComputerSide;    // the colour the engine plays; Black after every new game
extern int MovesOutOfBook;  // searches since the last book move
