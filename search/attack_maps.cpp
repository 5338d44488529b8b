#include "search/attack_maps.h"

#include "board/board.h"
#include "board/eval_masks.h"
#include "board/tables.h"

std::array<std::array<SquareSet, 7>, 2> AttackMaps = {};
std::array<SquareSet, 64> SliderAttacks = {};
SquareSet PinnedSet = 0;
std::array<int, 2> HungCount = {0, 0};

namespace {

constexpr SquareSet FileA = 0x8080808080808080;
constexpr SquareSet FileH = 0x0101010101010101;

// Squares attacked by the pawns in pawns: one rank forward, one file to either side.
SquareSet PawnAttacks(int colour, SquareSet pawns) {
    // Square s is bit 63 - s, so moving up the board shifts right.
    if (colour == White) return ((pawns & ~FileA) >> 7) | ((pawns & ~FileH) >> 9);
    return ((pawns & ~FileA) << 9) | ((pawns & ~FileH) << 7);
}

template <typename AttacksOf>
SquareSet UnionOfAttacks(SquareSet men, AttacksOf attacksOf) {
    SquareSet attacked = 0;
    ForEachSquare(men, [&](int square) { attacked |= attacksOf(square); });
    return attacked;
}

// The same for sliders, keeping each one's attacks for the piece terms.
template <typename AttacksOf>
SquareSet UnionOfSliderAttacks(SquareSet men, AttacksOf attacksOf) {
    return UnionOfAttacks(men,
                          [&](int square) { return SliderAttacks[square] = attacksOf(square); });
}

}  // namespace

void BuildAttackMaps() {
    for (int colour = White; colour <= Black; ++colour) {
        const auto& men = Board.pieceSets[colour];
        auto& maps = AttackMaps[colour];
        maps[Pawn] = PawnAttacks(colour, men[Pawn]);
        maps[Knight] =
            UnionOfAttacks(men[Knight], [](int s) { return EmptyBoardAttacks[Knight][s]; });
        // Lambdas rather than the functions themselves, so that the lookups are inlined.
        maps[Bishop] = UnionOfSliderAttacks(men[Bishop], [](int s) { return BishopAttacks(s); });
        maps[Rook] = UnionOfSliderAttacks(men[Rook], [](int s) { return RookAttacks(s); });
        maps[Queen] = UnionOfSliderAttacks(men[Queen], [](int s) { return QueenAttacks(s); });
        maps[King] = UnionOfAttacks(men[King], [](int s) { return EmptyBoardAttacks[King][s]; });
        maps[0] = maps[Pawn] | maps[Knight] | maps[Bishop] | maps[Rook] | maps[Queen] | maps[King];
    }
}

void CollectPinnedPieces(SquareSet& out) {
    SquareSet pinned = 0;
    for (int sliderColour = White; sliderColour <= Black; ++sliderColour) {
        const int targetColour = sliderColour ^ 1;
        const auto& targets = Board.pieceSets[targetColour];
        const auto& sliders = Board.pieceSets[sliderColour];
        const SquareSet undefended = ~AttackMaps[targetColour][0];
        const SquareSet minors = targets[Knight] | targets[Bishop];
        // A slider pins only a man it attacks, against a target it does not attack.
        const SquareSet pinnable = Board.colourSets[targetColour];
        // A slider pins against the king, against anything worth more than itself, and
        // against any other piece its own side leaves undefended.
        const std::array<SquareSet, 3> targetsOf = {
            targets[King] | targets[Queen] | targets[Rook] | (minors & undefended),
            targets[King] | targets[Queen] | ((targets[Rook] | minors) & undefended),
            targets[King] | ((targets[Queen] | targets[Rook] | minors) & undefended),
        };  // of bishops, rooks and queens
        for (int code = Bishop; code <= Queen; ++code) {
            ForEachSquare(sliders[code], [&](int from) {
                const SquareSet attacks = SliderAttacks[from];
                if (!(attacks & pinnable)) return;
                const SquareSet beyond =
                    targetsOf[code - Bishop] & EmptyBoardAttacks[code][from] & ~attacks;
                ForEachSquare(beyond, [&](int target) {
                    const SquareSet between =
                        PathTable[target][from] & SquareClear[from] & Board.occupied;
                    if (PopCount64(between) == 1 && (between & pinnable)) pinned |= between;
                });
            });
        }
    }
    out = pinned;
}

int CountHungPieces(int colour) {
    const auto& enemy = AttackMaps[colour ^ 1];
    const auto& men = Board.pieceSets[colour];
    const SquareSet exposed = enemy[0] & ~AttackMaps[colour][0];
    // Hung: attacked by a cheaper enemy man, or attacked and not defended.
    const SquareSet byPawn = enemy[Pawn];
    const SquareSet byMinor = byPawn | enemy[Knight] | enemy[Bishop];
    const SquareSet hung = ((men[Knight] | men[Bishop]) & (byPawn | exposed)) |
                           (men[Rook] & (byMinor | exposed)) |
                           (men[Queen] & (byMinor | enemy[Rook] | exposed));
    int count = PopCount64(hung);
    if (men[King] & enemy[0]) ++count;
    HungCount[colour] = count;
    return count;
}
