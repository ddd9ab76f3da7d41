/*
 * Drives one widget over a fighter: team colour, HP value, name, position and opacity. The setters
 * write straight to the referenced widgets and skip those that are not set. Opacity has two
 * inputs, the distance fade and the over-player flag; both are stored and combined in ApplyAlpha,
 * so they can be set in either order.
 */
#include "ui/match/UIHPInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/match/HudPlacement.h"

namespace gemfall {

void UIHPInfo::SetTeam(PlayerID team) {
    if (Image* fill = Fill.Get()) {
        fill->color = team == PlayerID::blue ? blueTeam : redTeam;
    }
}

void UIHPInfo::SetHPInfo(float value) {
    if (Slider* bar = HPBar.Get()) {
        // Set without notifying, so showing a value does not set off the slider's change
        // listeners.
        bar->SetValueWithoutNotify(value);
    }
}

void UIHPInfo::SetNickName(std::string_view name) {
    if (Text* label = nickName.Get()) {
        label->SetText(name);
        // Monsters have no name: no empty plate over them.
        if (Image* plate = gameObject().GetComponent<Image>()) {
            plate->SetEnabled(!name.empty());
        }
    }
}

void UIHPInfo::SetDebugInfo(std::string_view text) {
    SetNickName(text);
}

void UIHPInfo::SetGemAmount(int amount) {
    (void)amount;
    if (Text* text = gemAmount.Get()) {
        text->SetText("");
    }
    if (GameObject* icon = gemIcon.Get()) {
        icon->SetActive(false);
    }
}

void UIHPInfo::SetWorldPosition(const glm::vec3& world) {
    if (RectTransform* rect = gameObject().GetComponent<RectTransform>()) {
        // The result is ignored: when the point cannot be projected, the widget stays where it
        // last was.
        HudPlacement::PlaceAtWorld(*rect, world);
    }
}

void UIHPInfo::SetDistanceFade(float alpha) {
    distanceFade_ = alpha;
    ApplyAlpha();
}

void UIHPInfo::SetOverPlayer(bool over) {
    overPlayer_ = over;
    ApplyAlpha();
}

namespace {

// Walks the object and its whole subtree, so pictures and texts at any depth fade together. The
// tint is white, leaving their own colours, such as the team's, as they are.
void Tint(GameObject& object, float alpha) {
    const int count = object.componentCount();
    for (int i = 0; i < count; ++i) {
        if (auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i))) {
            graphic->SetTint({1.0f, 1.0f, 1.0f, alpha});
        }
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        Tint(object.transform().GetChild(i).gameObject(), alpha);
    }
}

}  // namespace

void UIHPInfo::ApplyAlpha() {
    // The minimum means that lying over the player can only make the widget fainter, never bring
    // back one that distance has already faded further.
    const float alpha = overPlayer_ ? std::min(distanceFade_, kOverPlayerAlpha) : distanceFade_;
    // Small changes are not worth a walk over the widget.
    if (std::abs(alpha - shownAlpha_) < 0.01f) {
        return;
    }
    shownAlpha_ = alpha;
    Tint(gameObject(), alpha);
}

void UIHPInfo::OnCloned(const CloneMap& map) {
    // Points the copy at its own children, so that it does not write to the original's bar and
    // label.
    HPBar = map.Remap(HPBar);
    Fill = map.Remap(Fill);
    gemIcon = map.Remap(gemIcon);
    gemAmount = map.Remap(gemAmount);
    nickName = map.Remap(nickName);
}

}  // namespace gemfall
