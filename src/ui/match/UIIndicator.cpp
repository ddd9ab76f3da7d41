/*
 * Writes a gem count as plain digits into the marker's text, and turns that reference to the
 * copy's own text after cloning.
 */
#include "ui/match/UIIndicator.h"

#include <string>

#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIIndicator::SetGemAmount(int amount) {
    if (Text* text = gemAmount.Get()) {
        text->SetText(std::to_string(amount));
    }
}

void UIIndicator::OnCloned(const CloneMap& map) {
    gemAmount = map.Remap(gemAmount);
}

}  // namespace gemfall
