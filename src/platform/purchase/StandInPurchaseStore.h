#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/purchase/PurchaseSheet.h"
#include "platform/purchase/PurchaseStandInSettings.h"
#include "platform/purchase/PurchaseStore.h"

namespace gemfall {

// The desktop's store: it charges nothing, but answers as a phone's store
// does, on later frames and on the main thread, after really showing its
// confirmation sheet over the game (PurchaseSheet). What Buy leads to is a
// setting, so that every path of the game's purchases can be played. It
// runs on unscaled time: the game's time scale never holds a payment.
class StandInPurchaseStore : public Component, public PurchaseStore {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<StandInPurchaseStore>(*this);
    }

    // The running engine's store, made on first use on a root object that
    // survives scene loads.
    static StandInPurchaseStore& Instance();
    // The running engine's store if one was made and lives, else null.
    static StandInPurchaseStore* Existing();
    // Settings for the running store and any made later; purchases bought
    // from then on follow them.
    static void Use(const PurchaseStandInSettings& settings);
    static const PurchaseStandInSettings& settings();
    // The sheet's words are made by `source` at each opening (the game's, in
    // the player's language of the moment); without one, English.
    static void SetWordsSource(std::function<PurchaseSheetWords()> source);

    void SetProducts(std::vector<PurchaseProduct> products) override;
    const PurchaseProduct* GetProduct(const std::string& id) const override;
    std::string GetPriceText(const std::string& id) const override;
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void Purchase(const std::string& productId) override;
    bool IsShowing() const override { return sheet_.isOpen(); }

    // Purchases answered pending and not yet ended.
    std::size_t pendingCount() const { return pending_.size(); }
    const PurchaseSheet& sheet() const { return sheet_; }

protected:
    void Awake() override;
    void Update() override;
    // The sheet keeps to the canvas, which a resized window changes.
    void LateUpdate() override;

private:
    struct Due {
        PurchaseAnswer answer;
        // Delivered in this frame's Update.
        std::int64_t dueFrame = 0;
    };
    struct Pending {
        std::string productId;
        float left = 0.0f;
        PurchaseOutcome end = PurchaseOutcome::Purchased;
        // The frame it began: it counts time from the next one.
        std::int64_t startFrame = 0;
    };

    void Answer(const std::string& productId, PurchaseOutcome outcome, std::string error = {},
                bool endsPending = false);
    void Deliver();
    void AdvancePending(float delta);
    void OnBuy();
    void OnCancel();
    std::string NewReceiptId();

    static std::function<PurchaseSheetWords()>& Words();

    Listener listener_;
    std::vector<PurchaseProduct> products_;
    // The product of the sheet that is up.
    std::optional<std::string> asked_;
    std::vector<Pending> pending_;
    std::vector<Due> due_;
    std::uint32_t receiptCount_ = 0;
    PurchaseSheet sheet_;
};

}  // namespace gemfall
