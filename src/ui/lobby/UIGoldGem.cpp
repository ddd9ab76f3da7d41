#include "ui/lobby/UIGoldGem.h"

namespace gemfall {

void UIGoldGem::SetGold(int amount) {
    (void)amount;
}
void UIGoldGem::RefreshGold(int addAmount) {
    (void)addAmount;
}
void UIGoldGem::Show(bool rank, bool gold) {
    (void)rank;
    (void)gold;
}

}  // namespace gemfall
