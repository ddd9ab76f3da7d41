#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "core/UIMessage.h"
#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class GameObject;
class Text;
class UIScrollItem_CardShopItem;

// The card shop: an offer of fighter cards of fighters the player owns,
// its first slot for an advertisement and the others for gold, drawn again
// when its time is up, with the time left counting down.
class UIPopup_ShopCard final : public UIPopup {
public:
    ObjectRef<GameObject> contentsParent;
    ObjectRef<GameObject> listItem;
    ObjectRef<Text> cardRefreshRemainTime;
    std::vector<ObjectRef<UIScrollItem_CardShopItem>> itemList;
    // Seconds left until the next offer.
    float waitTimesecond = 0.0f;
    bool init = false;
    // The slots' row: the distance between neighbours.
    float slotSpacing = 250.0f;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_ShopCard>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // Builds the slots once, hidden: as many as the game settings offer.
    void InitList();
    void Open();
    void ClosePopup() override;
    void OnClose();
    // Shows the offer, drawn again first when its time is up, and starts
    // its countdown.
    void SetCardList();
    void ProcessMessage(const UIMessage& message);
    GameObject* GetDefaultFocus() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The countdown, in the game's unscaled time.
    void Update() override;

private:
    void StartWait(int waitTime);
    void WriteRemainTime();

    // The whole seconds the label shows.
    int shownSeconds_ = -1;
    bool listening_ = false;
};

}  // namespace gemfall
