// Replies to the engine protocol, the command help and the protocol words that are
// accepted without effect. Owner: interface/protocol.cpp.
#pragma once

void IgnoreCommand();
void HandleXboard();    // "xboard [on|off]"
void HandleProtover();  // the feature list, in xboard mode only
void HandlePing();      // "pong" with the rest of the line
void HandleEdit();      // refused in xboard mode
void HandleHelp();      // "help [TEXT]"
