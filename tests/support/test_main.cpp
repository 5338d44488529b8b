/*
 * Sets up GoogleTest, then the engine, before running the tests.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InitEngineForTests();
    return RUN_ALL_TESTS();
}
