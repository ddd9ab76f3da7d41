#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gemfall {

// How a purchase ended, as a phone's store tells it.
enum class PurchaseOutcome : std::uint8_t {
    // Paid: the answer carries the store's receipt.
    Purchased,
    // The player closed the sheet or backed out of paying.
    Cancelled,
    // The store or the payment refused it.
    Failed,
    // Waiting for the payment (a parent's approval, a slow card): the same
    // purchase is answered again later, purchased or failed.
    Pending,
};

// A product the store sells, by the id both sides know it by.
struct PurchaseProduct {
    std::string id;
    // What the sheet calls it.
    std::string title;
    // In the store's currency.
    double price = 0.0;
};

// The store's answer to one purchase.
struct PurchaseAnswer {
    std::string productId;
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    // Purchased only: the store's id of this payment, never the same for two
    // payments, on this device or after a restart.
    std::string receiptId;
    // Failed only: a short reason for the log.
    std::string error;
    // The late end of a purchase answered pending before, not the answer of
    // a sheet.
    bool endsPending = false;
};

// The purchase package as the game reaches it: the products by id, a
// purchase that shows the store's own confirmation sheet, and its answers,
// always on the main thread and on a later frame than the request.
class PurchaseStore {
public:
    using Listener = std::function<void(const PurchaseAnswer&)>;

    virtual ~PurchaseStore() = default;

    // The package of this platform (on the desktop our stand-in, which shows
    // the sheet itself), made on first use for the running engine.
    static PurchaseStore& Get();
    // The running engine's package if one was made and lives, else null.
    static PurchaseStore* Existing();

    // The products on sale, replacing those given before.
    virtual void SetProducts(std::vector<PurchaseProduct> products) = 0;
    // Null for an id the store does not sell.
    virtual const PurchaseProduct* GetProduct(const std::string& id) const = 0;
    // The price as the store writes it ("$0.99"); empty for an unknown id.
    virtual std::string GetPriceText(const std::string& id) const = 0;
    // Hears every answer, also the late one of a pending purchase. Null
    // stops them; answers with nobody listening are dropped.
    virtual void SetListener(Listener listener) = 0;
    // Shows the sheet for the product. One sheet at a time: a purchase asked
    // while one is up, or of an unknown product, is answered failed.
    virtual void Purchase(const std::string& productId) = 0;
    // The sheet covers the screen.
    virtual bool IsShowing() const = 0;
};

}  // namespace gemfall
