// King safety, king activity and development of one colour. Owner: search/king_safety.cpp.
#pragma once

#include <array>

// Centralisation per square (a1 first): 0 in the corners up to 48 on the centre squares.
inline constexpr std::array<int, 64> CentreBonus = {
    0,  6,  12, 18, 18, 12, 6,  0,   //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    12, 18, 24, 32, 32, 24, 18, 12,  //
    18, 24, 32, 48, 48, 32, 24, 18,  //
    18, 24, 32, 48, 48, 32, 24, 18,  //
    12, 18, 24, 32, 32, 24, 18, 12,  //
    6,  12, 18, 24, 24, 18, 12, 6,   //
    0,  6,  12, 18, 18, 12, 6,  0,   //
};

int KingTermsScore(int colour);
int DevelopmentScore(int colour);  // 0 or negative
