#include "ui/UIConfig.h"

#include "platform/Image.h"

namespace gemfall {

void UIConfig::SetGradeBadge(Image* main, Image* sub, int grade) const {
    const int index = grade - 1;
    if (index < 0) {
        return;
    }
    const auto mainIndex = static_cast<std::size_t>(index / 5);
    if (main != nullptr && mainIndex < gradeIcon.size()) {
        main->sprite = gradeIcon[mainIndex];
    }
    const auto subIndex = static_cast<std::size_t>(index % 5);
    if (sub != nullptr && subIndex < gradeSubIcon.size()) {
        sub->sprite = gradeSubIcon[subIndex];
    }
}

}  // namespace gemfall
