#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Immortal.h"

namespace gemfall {

enum class PurchaseOutcome : std::uint8_t;
struct PurchaseAnswer;
struct TableShopInfo;

// Sells the shop's products through the platform's store and grants each
// paid purchase exactly once: the store's receipt is saved in the profile
// when it answers purchased, then the gold is granted and the receipt
// marked in one profile operation; a start grants the receipts a crash left
// between the two. A pending purchase is granted when the store ends it,
// whatever screen is up then.
class PurchaseManager final : public Immortal<PurchaseManager> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<PurchaseManager>(*this);
    }

    // The shop product's id at the store.
    static std::string ProductId(int productNo);
    // What the product grants (gold products only).
    static int GoldOf(const TableShopInfo& product);

    // Once the profile and the tables are in: hears the store, offers it the
    // shop's products and grants what was left unfinished.
    void Initialize();
    // The shop's products at the store again, named in the player's
    // language of the moment (the sheet shows the name).
    void OfferProducts();
    // Shows the store's sheet for the product; `answered` hears how it ended
    // (purchased after the gold was granted), once. Another purchase asked
    // while one waits for its sheet is answered failed at once.
    void Buy(int productNo, std::function<void(PurchaseOutcome)> answered);
    // The price the store shows for the product; empty when it sells none.
    std::string GetPriceText(int productNo) const;
    // Grants every receipt kept and not granted; the gold granted.
    int FinishUnfinished();

    // Told once a paid purchase's receipt is saved, before its gold is
    // granted (the crash test stops the game there).
    std::function<void(const std::string& receiptId)> receiptKept;

private:
    void OnAnswer(const PurchaseAnswer& answer);
    // The receipt's gold, granted now; 0 when it was granted before.
    int Grant(const std::string& receiptId);

    // The product whose sheet is up, and who hears its end.
    std::string asked_;
    std::function<void(PurchaseOutcome)> answered_;
};

}  // namespace gemfall
