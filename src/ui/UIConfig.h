#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIDrawList.h"

namespace gemfall {

class GameObject;
class Image;

// The colours every screen of the interface is drawn in, so that the lobby,
// the pop-ups and the HUD read as one game.
struct UIPalette {
    // Text on dark ground, and its drop shadow.
    glm::vec4 ink{0.97f, 0.98f, 1.0f, 1.0f};
    glm::vec4 shadow{0.05f, 0.06f, 0.1f, 0.75f};
    // Text on light ground.
    glm::vec4 darkInk{0.12f, 0.12f, 0.18f, 1.0f};
    // Translucent pills and bars over the world.
    glm::vec4 panel{0.07f, 0.09f, 0.15f, 0.72f};
    // The face of a pop-up and its title band.
    glm::vec4 popupFace{0.13f, 0.16f, 0.27f, 0.98f};
    glm::vec4 popupBand{0.2f, 0.26f, 0.44f, 1.0f};
    // What the pop-up background lays over the screen behind.
    glm::vec4 dim{0.02f, 0.03f, 0.07f, 0.62f};
    // The main action (start a fight, OK) and the quiet ones.
    glm::vec4 accent{1.0f, 0.66f, 0.2f, 1.0f};
    glm::vec4 secondary{0.8f, 0.84f, 0.92f, 1.0f};
    glm::vec4 blue{0.3f, 0.65f, 1.0f, 1.0f};
    glm::vec4 red{1.0f, 0.3f, 0.26f, 1.0f};
    glm::vec4 gold{1.0f, 0.78f, 0.22f, 1.0f};
    glm::vec4 green{0.55f, 0.9f, 0.35f, 1.0f};
    glm::vec4 purple{0.62f, 0.42f, 0.95f, 1.0f};
    glm::vec4 locked{0.35f, 0.37f, 0.45f, 1.0f};
};

// Pictures, materials and colours several widgets share, and the rule by
// which a player grade is drawn as a badge.
class UIConfig final : public SceneSingleton<UIConfig> {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIConfig>(*this); }

    // The price icon of gold prices.
    Sprite goldIcon;
    // The grade badge: a main picture per five grades and a small one per
    // grade within them.
    std::vector<Sprite> gradeIcon;
    std::vector<Sprite> gradeSubIcon;
    // Medals for places 1 to 3.
    std::vector<Sprite> playRankIcon;
    UIMaterial MatUIDefault = UIMaterial::Default;
    UIMaterial MatUIGrayScale = UIMaterial::GrayScale;
    glm::vec4 aimEnableColor{1.0f};
    glm::vec4 aimDisableColor{1.0f, 0.35f, 0.3f, 1.0f};
    glm::vec4 aimControllerEnableColor{1.0f};
    glm::vec4 aimControllerDisableColor{1.0f, 0.35f, 0.3f, 1.0f};
    // A fighter model shown in the interface: the lobby's stand and the
    // pop-ups' model nodes are sized for this scale.
    glm::vec3 uiCharacterScale{300.0f, 300.0f, 1.0f};
    // The fighters' display models, entry n - 1 for fighter n: what the
    // interface shows of a fighter, taken from the object pool.
    std::vector<ObjectRef<GameObject>> characterTemplates;
    UIPalette palette;

    // The greyed-out material for type 1, the normal one otherwise.
    UIMaterial GetUIMaterial(int type) const { return type == 1 ? MatUIGrayScale : MatUIDefault; }

    // Draws grade `grade` (1 or more) on a badge: the main picture is entry
    // (grade - 1) / 5 of gradeIcon, left as it was when the list is too
    // short; the small one entry (grade - 1) mod 5 of gradeSubIcon.
    void SetGradeBadge(Image* main, Image* sub, int grade) const;
    // The display model of fighter `characterNo`, or null when there is none.
    GameObject* GetCharacterTemplate(int characterNo) const;
    // Puts a 3D thing the interface shows (a model, the lobby's stand) and all
    // its parts on the drawing layer "UI": drawn by the interface's cameras
    // and by no other.
    static void MoveToUILayer(GameObject& node);
};

}  // namespace gemfall
