/*
 * Runs a shop purchase from the tap to the granted gold. Buy remembers one request and passes it
 * to the store; the store's answer comes back through the listener Initialize sets, into OnAnswer.
 * A purchased answer first becomes a receipt in the profile, then Grant turns that receipt into
 * gold, and last the waiting caller is told. FinishUnfinished takes the same Grant path for
 * receipts kept by an earlier run, so the profile and the tables must be loaded before Initialize.
 */
#include "commerce/PurchaseManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/TableManager.h"
#include "data/Words.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/purchase/PurchaseStore.h"
#include "profile/UserDataManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"

namespace gemfall {

namespace {

constexpr const char* kProductPrefix = "gold_";

// The shop product a store id names, or null.
const TableShopInfo* ProductNamed(const std::string& id) {
    const std::string prefix = kProductPrefix;
    // Searching from position 0 alone makes this a plain "starts with" test.
    if (id.rfind(prefix, 0) != 0) {
        return nullptr;
    }
    for (const auto& [no, product] : TableManager::instance().ShopProductList) {
        // Compares whole ids rather than parsing the number, so "gold_07" does not pass for
        // product 7.
        if (PurchaseManager::ProductId(no) == id) {
            return &product;
        }
    }
    return nullptr;
}

// The lobby's gold counter counts the granted gold up.
void ShowGranted(int gold) {
    // Without a UI or a gold counter the gold stays granted; just the display is skipped.
    UIGlobal* global = UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
    if (UIGoldGem* counter = global != nullptr ? global->GetGoldGem() : nullptr) {
        counter->RefreshGold(gold);
    }
}

}  // namespace

std::string PurchaseManager::ProductId(int productNo) {
    return kProductPrefix + std::to_string(productNo);
}

int PurchaseManager::GoldOf(const TableShopInfo& product) {
    if (product.ItemType != static_cast<int>(RewardItemType::gold)) {
        return 0;
    }
    // A negative amount counts as 0: 100 with a bonus of -20 grants 100.
    return std::max(product.Amount, 0) + std::max(product.BonusAmount, 0);
}

void PurchaseManager::Initialize() {
    const ObjectRef<PurchaseManager> self(this);
    // The listener holds a reference it checks at each answer, not a bare `this`, so an answer
    // that comes after the manager is gone is dropped.
    PurchaseStore::Get().SetListener([self](const PurchaseAnswer& answer) {
        if (PurchaseManager* manager = self.Get()) {
            manager->OnAnswer(answer);
        }
    });
    OfferProducts();
    if (const int gold = FinishUnfinished(); gold > 0) {
        Log::Info("Purchases left unfinished by the last run granted: ", gold, " gold");
    }
}

void PurchaseManager::OfferProducts() {
    std::vector<PurchaseProduct> products;
    for (const auto& [no, product] : TableManager::instance().ShopProductList) {
        products.push_back({ProductId(no), Words::Get(product.Name), product.Price});
    }
    PurchaseStore::Get().SetProducts(std::move(products));
}

std::string PurchaseManager::GetPriceText(int productNo) const {
    const PurchaseStore* store = PurchaseStore::Existing();
    return store != nullptr ? store->GetPriceText(ProductId(productNo)) : std::string();
}

void PurchaseManager::Buy(int productNo, std::function<void(PurchaseOutcome)> answered) {
    if (!asked_.empty()) {
        if (answered) {
            answered(PurchaseOutcome::Failed);
        }
        return;
    }
    // Set before the store is called, so an answer given inside that very call already finds its
    // request.
    asked_ = ProductId(productNo);
    answered_ = std::move(answered);
    Log::Info("Purchase of ", asked_, " asked");
    PurchaseStore::Get().Purchase(asked_);
}

int PurchaseManager::FinishUnfinished() {
    UserDataManager* profile = UserDataManager::instance();
    if (profile == nullptr) {
        return 0;
    }
    int granted = 0;
    for (const std::string& receiptId : profile->GetUnfinishedPurchaseReceipts()) {
        granted += Grant(receiptId);
    }
    return granted;
}

int PurchaseManager::Grant(const std::string& receiptId) {
    UserDataManager* profile = UserDataManager::instance();
    // The amount comes from the profile's receipt, not from the shop table.
    const int gold = profile != nullptr ? profile->FinishPurchaseReceipt(receiptId) : 0;
    if (gold > 0) {
        Log::Info("Purchase ", receiptId, " granted ", gold, " gold");
        ShowGranted(gold);
    }
    return gold;
}

void PurchaseManager::OnAnswer(const PurchaseAnswer& answer) {
    // Indexed by the outcome's number, so the names must keep the enum's order and a new outcome
    // needs a name here.
    static constexpr const char* kNames[] = {"purchased", "cancelled", "failed", "pending"};
    Log::Info("Purchase of ", answer.productId, " answered ",
              kNames[static_cast<int>(answer.outcome)],
              answer.error.empty() ? "" : " (" + answer.error + ")");
    // The grant does not look at `asked_`: a purchase that nobody waits for any more is still paid
    // out.
    if (answer.outcome == PurchaseOutcome::Purchased) {
        const TableShopInfo* product = ProductNamed(answer.productId);
        UserDataManager* profile = UserDataManager::instance();
        if (product == nullptr || profile == nullptr) {
            Log::Error("Purchase ", answer.receiptId, " of ", answer.productId,
                       " names no product of the shop; nothing granted");
        } else {
            // Told twice, the receipt is kept once and granted once.
            UserPurchaseReceiptInfo receipt;
            receipt.receiptId = answer.receiptId;
            receipt.productNo = product->ProductNo;
            receipt.gold = GoldOf(*product);
            if (profile->AddPurchaseReceipt(receipt) && receiptKept) {
                receiptKept(answer.receiptId);
            }
            Grant(answer.receiptId);
        }
    }
    // The sheet's own answer ends the request; a pending purchase's end
    // reaches only the grant above.
    if (answer.endsPending || asked_.empty() || answer.productId != asked_) {
        return;
    }
    // The request is cleared and the callback moved out before it is called, so the callback may
    // itself call Buy without being refused or overwritten.
    asked_.clear();
    const std::function<void(PurchaseOutcome)> answered = std::move(answered_);
    answered_ = nullptr;
    if (answered) {
        answered(answer.outcome);
    }
}

}  // namespace gemfall
