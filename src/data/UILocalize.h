#pragma once

#include "data/TableRecords.h"
#include "platform/core/Component.h"

namespace gemfall {

// A static label filled from the language table: it registers with the
// scene's LocalizeManager when created, takes the current language when it
// starts, and is refilled whenever the language changes.
class UILocalize final : public Component {
public:
    // Word ID of the label, set by the scene.
    int WordCode = 0;

    // Shows word WordCode of `language` with its font size (the label keeps
    // its own size when the word has none); a missing word leaves the label as
    // it is.
    void SetLanguage(LanguageType language);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UILocalize>(*this);
    }

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace gemfall
