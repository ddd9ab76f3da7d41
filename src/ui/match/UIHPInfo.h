#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>

#include "fighter/GamePlayCharacterInfo.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class Image;
class Slider;
class Text;

// One HP bar or one name label over a fighter, lent by the HUD.
class UIHPInfo final : public Component {
public:
    glm::vec4 blueTeam{0.25f, 0.6f, 1.0f, 1.0f};
    glm::vec4 redTeam{0.95f, 0.27f, 0.25f, 1.0f};
    // 0..100.
    ObjectRef<Slider> HPBar;
    // The bar's fill, coloured by team.
    ObjectRef<Image> Fill;
    ObjectRef<GameObject> gemIcon;
    ObjectRef<Text> gemAmount;
    ObjectRef<Text> nickName;

    // Blue for the player's side, red for everyone else.
    void SetTeam(PlayerID team);
    // A percentage of the maximum HP.
    void SetHPInfo(float value);
    void SetNickName(std::string_view name);
    void SetDebugInfo(std::string_view text);
    // The gem count is not shown over fighters: it clears the text and hides
    // the icon whatever the amount.
    void SetGemAmount(int amount);
    // Over a world point, through the main camera onto the interface.
    void SetWorldPosition(const glm::vec3& world);
    // How strongly it shows for the fighter's distance from the player's
    // (1 near, less far off), and whether it lies over the player's own.
    void SetDistanceFade(float alpha);
    void SetOverPlayer(bool over);
    float GetShownAlpha() const { return shownAlpha_; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIHPInfo>(*this); }

    // How faint a bar or name over the player's own shows.
    static constexpr float kOverPlayerAlpha = 0.15f;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    // Tints every picture and text of the widget by the alpha it should show.
    void ApplyAlpha();

    float distanceFade_ = 1.0f;
    bool overPlayer_ = false;
    float shownAlpha_ = 1.0f;
};

}  // namespace gemfall
