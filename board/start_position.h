// The initial position and the state a new game starts from. Owner: board/start_position.cpp.
#pragma once

void ResetToStartPosition();
