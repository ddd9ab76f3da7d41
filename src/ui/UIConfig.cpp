/*
 * Turns numbers that count from 1 into entries of the shared picture and model lists, and moves
 * node trees to the interface's drawing layer.
 */
#include "ui/UIConfig.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Image.h"

namespace gemfall {

void UIConfig::SetGradeBadge(Image* main, Image* sub, int grade) const {
    const int index = grade - 1;
    // Grade 0 must stop here: its index of -1 divided by 5 rounds to 0, which would draw the first
    // main picture.
    if (index < 0) {
        return;
    }
    // Grade 7 has index 6, so it takes main entry 1 and small entry 1.
    const auto mainIndex = static_cast<std::size_t>(index / 5);
    if (main != nullptr && mainIndex < gradeIcon.size()) {
        main->sprite = gradeIcon[mainIndex];
    }
    const auto subIndex = static_cast<std::size_t>(index % 5);
    if (sub != nullptr && subIndex < gradeSubIcon.size()) {
        sub->sprite = gradeSubIcon[subIndex];
    }
}

GameObject* UIConfig::GetCharacterTemplate(int characterNo) const {
    const int index = characterNo - 1;
    if (index < 0 || index >= static_cast<int>(characterTemplates.size())) {
        return nullptr;
    }
    return characterTemplates[static_cast<std::size_t>(index)].Get();
}

void UIConfig::MoveToUILayer(GameObject& node) {
    // Looked up on the first call and kept for later ones, the recursion included.
    static const int layer = LayerMask::NameToLayer("UI");
    node.SetDrawLayer(layer);
    const Transform& t = node.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        MoveToUILayer(t.GetChild(i).gameObject());
    }
}

}  // namespace gemfall
