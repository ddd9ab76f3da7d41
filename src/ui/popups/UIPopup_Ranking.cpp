/*
 * Fills the ranking board page by page and keeps the player's own row up to date. ShowRankData
 * renews the row and, unless the board is still fresh, drops older answers, empties the list and
 * requests page 0; scrolling then asks for further pages through the callbacks set by InitList. A
 * successful answer appends to itemList, and the whole list goes to the scroll view. The loading
 * mark doubles as the guard that keeps ShowNextPage from overlapping a request under way.
 */
#include "ui/popups/UIPopup_Ranking.h"

#include <algorithm>

#include "core/UIMessageProcess.h"
#include "online/RankDataManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Time.h"
#include "profile/UserDataManager.h"
#include "ui/popups/UIScrollItem_RankItem.h"
#include "ui/popups/UIScrollView_Rank.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

void UIPopup_Ranking::OnCloned(const CloneMap& map) {
    myRankInfo = map.Remap(myRankInfo);
    scrollViewRank = map.Remap(scrollViewRank);
    error = map.Remap(error);
    loading = map.Remap(loading);
}

// The flag keeps the callbacks from being attached again at each opening. They hold a reference
// rather than this, since the list may call them after the pop-up is gone.
void UIPopup_Ranking::InitList() {
    if (init) {
        return;
    }
    init = true;
    if (UIScrollView_Rank* list = scrollViewRank.Get()) {
        const ObjectRef<UIPopup_Ranking> self(this);
        list->SetPageCallback(
            [self] {
                if (UIPopup_Ranking* popup = self.Get()) {
                    popup->ShowPrevPage();
                }
            },
            [self] {
                if (UIPopup_Ranking* popup = self.Get()) {
                    popup->ShowNextPage();
                }
            });
    }
}

// A time of zero counts as no board yet. The period runs from the arrival of the first page, not
// from its request, and in unscaled time, so slowing or pausing the game does not stretch it.
bool UIPopup_Ranking::Fresh() const {
    return lastRequestTime > 0.0 && Time::unscaledTime() - lastRequestTime < kRefreshSeconds;
}

void UIPopup_Ranking::ShowMyRow() {
    UIScrollItem_RankItem* row = myRankInfo.Get();
    const RankDataManager* ranking = RankDataManager::Registered();
    const UserDataManager* profile = UserDataManager::Registered();
    if (row == nullptr) {
        return;
    }
    // With either manager missing, its fields keep their defaults and the row is still written.
    VantorRankUserInfo mine;
    if (ranking != nullptr) {
        mine.Rank = ranking->GetMyRank();
        mine.Score = ranking->GetMyScore();
    }
    if (profile != nullptr) {
        mine.UserName = profile->GetNickName();
        mine.CountryCode = profile->GetCountryCode();
    }
    row->SetRankInfo(mine);
}

void UIPopup_Ranking::ShowRankData() {
    InitList();
    ShowMyRow();
    // A fresh board stays as it stands: only the player's own row was renewed and no request goes
    // out.
    if (Fresh()) {
        return;
    }
    RankDataManager* ranking = RankDataManager::Registered();
    const UserDataManager* profile = UserDataManager::Registered();
    if (ranking == nullptr || profile == nullptr) {
        SetShown(loading, false);
        SetShown(error, true);
        return;
    }
    // Answers still under way for an earlier opening are dropped.
    ranking->NewBoardGeneration();
    const ObjectRef<UIPopup_Ranking> self(this);
    // The player's rank comes apart from the list, so the row is written once with the known
    // values and again on this answer. The message goes out even when the pop-up is gone, for
    // other listeners.
    ranking->RequestGetMyRank(profile->GetFullUserKey(), [self](int) {
        if (UIPopup_Ranking* popup = self.Get()) {
            popup->ShowMyRow();
        }
        if (UIMessageProcess* bus = UIMessageProcess::instance()) {
            bus->ProcessMessage({UIMessageDefine::MyRankLoad});
        }
    });
    // The old rows stay hidden until a first page arrives; if it fails, the error shows without
    // them.
    if (UIScrollView_Rank* list = scrollViewRank.Get()) {
        list->gameObject().SetActive(false);
    }
    currentPage = 0;
    itemList.clear();
    RequestPage(0, true);
}

// Asks for the page after currentPage unless a limit is reached. RankingMaxPage is exclusive and
// maxPage inclusive: with 10 and 3, page 3 may be asked for from page 2, but from page 3 the step
// to 4 is refused.
void UIPopup_Ranking::ShowNextPage() {
    const RankDataManager* ranking = RankDataManager::Registered();
    if (ranking == nullptr || currentPage + 1 >= ranking->RankingMaxPage) {
        return;
    }
    if (currentPage + 1 > maxPage) {
        currentPage = maxPage;
        return;
    }
    // The answer in flight moves the list on.
    if (IsActive(loading)) {
        return;
    }
    RequestPage(currentPage + 1, false);
}

// Sets the loading mark before the request and clears it in the answer, failed or not. The `first`
// flag decides whether the answer starts a new board and its fresh period or only extends the one
// shown.
void UIPopup_Ranking::RequestPage(int page, bool first) {
    RankDataManager* ranking = RankDataManager::Registered();
    const UserDataManager* profile = UserDataManager::Registered();
    if (ranking == nullptr || profile == nullptr) {
        return;
    }
    SetShown(loading, true);
    const ObjectRef<UIPopup_Ranking> self(this);
    ranking->RequestGetRankList(
        profile->GetFullUserKey(), page, [self, first](const VantorRankInfo* answer) {
            UIPopup_Ranking* popup = self.Get();
            if (popup == nullptr) {
                return;
            }
            SetShown(popup->loading, false);
            if (answer == nullptr) {
                // The same page is asked again on the next scroll to the end.
                SetShown(popup->error, first);
                return;
            }
            // Later pages do not prolong the period, and a failed first page does not start it, so
            // the next opening asks again.
            if (first) {
                popup->lastRequestTime = Time::unscaledTime();
            }
            popup->currentPage = answer->pageCurrent;
            popup->maxPage = answer->pageMax;
            // ShowRankData emptied the list before asking for page 0, so appending keeps the rows
            // in the order the pages arrive.
            popup->itemList.insert(popup->itemList.end(), answer->rankUserList.begin(),
                                   answer->rankUserList.end());
            UIScrollView_Rank* list = popup->scrollViewRank.Get();
            if (list == nullptr) {
                return;
            }
            if (first) {
                list->gameObject().SetActive(true);
                list->SetRankInfo(popup->itemList);
                SetShown(popup->error, false);
            } else {
                list->UpdateRankInfo(popup->itemList);
            }
        });
}

// Puts the current nickname into the rows already loaded, so a new name shows without a request.
// Both the rank and the key must match; a player outside the loaded pages changes nothing, and a
// board no longer fresh is left for ShowRankData to load again.
void UIPopup_Ranking::UpdateMyInfo(const std::string& userKey) {
    const RankDataManager* ranking = RankDataManager::Registered();
    const UserDataManager* profile = UserDataManager::Registered();
    if (!Fresh() || ranking == nullptr || profile == nullptr) {
        return;
    }
    const auto mine = std::find_if(itemList.begin(), itemList.end(), [&](const auto& entry) {
        return entry.Rank == ranking->GetMyRank() && entry.UserKey == userKey;
    });
    if (mine == itemList.end()) {
        return;
    }
    mine->UserName = profile->GetNickName();
    if (UIScrollView_Rank* list = scrollViewRank.Get()) {
        list->UpdateRankInfo(itemList);
    }
    ShowMyRow();
}

void UIPopup_Ranking::OnClosePopup() {
    PlayClickSound();
    UIPopup::OnClosePopup();
}

}  // namespace gemfall
