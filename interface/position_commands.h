// Commands that set up a position. Owner: interface/position_commands.cpp.
#pragma once

void HandleSetboard();  // "setboard" FEN: set up the position silently
