/*
 * Brings up the board layer in order: lookup tables, start position, hash keys.
 */
#include "board/keys.h"
#include "board/start_position.h"
#include "board/tables.h"
#include "support/engine_fixture.h"

void InitEngineForTests() {
    BuildLookupTables();
    ResetToStartPosition();
    FillPositionHashKeys();
    RecomputeHashKeys();
}
