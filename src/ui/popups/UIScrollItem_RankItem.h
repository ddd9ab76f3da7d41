#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/RankRecords.h"
#include "platform/core/ObjectRef.h"
#include "platform/render/Sprite.h"
#include "ui/widgets/BaseCell.h"

namespace gemfall {

class Image;
class Text;

// One row of the season board: rank, name, flag and score. The same row
// shows the player above the list.
class UIScrollItem_RankItem final : public ReuseScroller::BaseCell<VantorRankUserInfo> {
public:
    ObjectRef<Text> RankText;
    ObjectRef<Text> UserNameText;
    ObjectRef<Text> ScoreText;
    ObjectRef<Image> CountryFlag;
    // The flag of a two-letter country code; null shows no flag.
    std::function<const Sprite*(const std::string& countryCode)> flagSource;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollItem_RankItem>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    // The player's own row: "-" for the rank and the score while unranked.
    void SetRankInfo(const VantorRankUserInfo& info);
    // A row of the list.
    void UpdateContent(const VantorRankUserInfo& info) override;

private:
    void Show(const VantorRankUserInfo& info, bool ranked);
};

}  // namespace gemfall
