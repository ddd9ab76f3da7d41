#pragma once

#include <string>
#include <vector>

#include "data/TableRecords.h"
#include "platform/core/Component.h"

namespace gemfall {

// A text of the loading screen in one language.
struct LocalizeInfo {
    LanguageType type = LanguageType::KOR;
    std::string text;
};

// A label of the loading screen, which shows before the tables are loaded:
// it takes its text from the scene, by the device's language.
class InitLoadingLocalize final : public Component {
public:
    // Set by the scene; the last entry of the wanted language wins.
    std::vector<LocalizeInfo> text;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<InitLoadingLocalize>(*this);
    }

protected:
    void Start() override;
};

}  // namespace gemfall
