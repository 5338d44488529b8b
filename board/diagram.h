// The text diagram of the current position, written to LogStream.
#pragma once

void DrawBoardText();
