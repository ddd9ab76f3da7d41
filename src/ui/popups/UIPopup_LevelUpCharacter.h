#pragma once

#include <memory>

#include "ui/popups/UIPopup.h"

namespace gemfall {

// How a fighter grows, explained; the gold counter and the badge step aside
// while it is open.
class UIPopup_LevelUpCharacter final : public UIPopup {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_LevelUpCharacter>(*this);
    }

    void Open();
    void OnClose();
    // However it closes, the global bar comes back.
    void ClosePopup() override;

private:
    static void ShowGlobalBar(bool show);
};

}  // namespace gemfall
