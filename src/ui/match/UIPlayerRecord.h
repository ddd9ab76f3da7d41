#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"

namespace gemfall {

class Image;
class Text;

// One row of a ranking list: place, name, gems and kills.
class UIPlayerRecord final : public Component {
public:
    ObjectRef<Text> userName;
    ObjectRef<Text> rankText;
    ObjectRef<Image> rankIcon;
    ObjectRef<Text> gemText;
    ObjectRef<Text> killText;
    // The medals of places 1 to 3, shared by the interface's pictures.
    std::array<Sprite, 3> playRankIcon{};

    // Rank -1 shows "-"; ranks 1 to 3 also show their medal.
    void SetRankInfo(int rank, std::string_view name, int gemAmount, int killCount);
    void SetInfo(std::string_view name, int grade);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPlayerRecord>(*this);
    }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace gemfall
