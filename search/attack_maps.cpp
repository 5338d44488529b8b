#include "search/attack_maps.h"

std::array<std::array<SquareSet, 7>, 2> AttackMaps = {};
SquareSet PinnedSet = 0;
std::array<int, 2> HungCount = {0, 0};

// Stand-ins until the attack maps are built.
void BuildAttackMaps() {}
void CollectPinnedPieces(SquareSet& out) { out = 0; }
int CountHungPieces(int colour) { return HungCount[colour] = 0; }
