#include "search/exchange.h"

// Stand-ins until the exchange evaluation is built.
int ExchangeBalance(MoveWord) { return 0; }
void RevealHiddenAttacker(int, int, int, SquareSet&, SquareSet&) {}
