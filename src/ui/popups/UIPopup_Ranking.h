#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/RankRecords.h"
#include "platform/core/ObjectRef.h"
#include "ui/popups/UIPopup.h"

namespace gemfall {

class UIScrollItem_RankItem;
class UIScrollView_Rank;

// The season board: the player's own row on top and the board below it,
// loaded a page at a time from the ranking server as the player scrolls
// down. Reopened within 20 seconds it shows what it has without asking.
class UIPopup_Ranking final : public UIPopup {
public:
    // Seconds a board stays fresh.
    static constexpr double kRefreshSeconds = 20.0;

    ObjectRef<UIScrollItem_RankItem> myRankInfo;
    ObjectRef<UIScrollView_Rank> scrollViewRank;
    ObjectRef<GameObject> error;
    ObjectRef<GameObject> loading;
    std::vector<VantorRankUserInfo> itemList;
    int currentPage = 0;
    int maxPage = 999999;
    // Seconds since the start when the board was last asked for and
    // answered; 0 before.
    double lastRequestTime = 0.0;
    bool init = false;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIPopup_Ranking>(*this);
    }
    void OnCloned(const CloneMap& map) override;

    void InitList();
    void ShowRankData();
    void ShowNextPage();
    void ShowPrevPage() {}
    // The player's entry among the loaded rows takes the current nickname.
    void UpdateMyInfo(const std::string& userKey);
    void OnClosePopup() override;

private:
    bool Fresh() const;
    void ShowMyRow();
    // Asks for page `page`; `first` starts the list over.
    void RequestPage(int page, bool first);
};

}  // namespace gemfall
