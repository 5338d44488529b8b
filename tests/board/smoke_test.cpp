/*
 * Checks how FirstSquareOf counts squares from the top bit down, empty set included.
 */
#include <gtest/gtest.h>

#include "board/board.h"

TEST(BitHelpers, FirstSquareOfFollowsSquareOrder) {
    EXPECT_EQ(FirstSquareOf(1), 63);
    EXPECT_EQ(FirstSquareOf(0x8000000000000000ULL), 0);
    EXPECT_EQ(FirstSquareOf(0x8000000000000001ULL), 0);
    EXPECT_EQ(FirstSquareOf(0), 48);
}
