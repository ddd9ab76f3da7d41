/*
 * Asks the owner for another page once the last record has a visible cell. LateUpdate lets the
 * base list lay out its cells first, then looks for that record among them.
 */
#include "ui/popups/UIScrollView_Rank.h"

#include <utility>

namespace gemfall {

void UIScrollView_Rank::SetPageCallback(std::function<void()> prev, std::function<void()> next) {
    requestPrevPage_ = std::move(prev);
    requestNextPage_ = std::move(next);
}

void UIScrollView_Rank::SetRankInfo(const std::vector<VantorRankUserInfo>& list) {
    SetCellData(list);
}

void UIScrollView_Rank::UpdateRankInfo(const std::vector<VantorRankUserInfo>& list) {
    CellData() = list;
    UpdateData();
}

bool UIScrollView_Rank::LastRowBound() const {
    const int last = static_cast<int>(CellData().size()) - 1;
    for (const auto& cell : cells) {
        const ReuseScroller::BaseCell<VantorRankUserInfo>* shown = cell.Get();
        if (shown != nullptr && shown->dataIndex == last && shown->gameObject().activeSelf()) {
            return true;
        }
    }
    return false;
}

void UIScrollView_Rank::LateUpdate() {
    BaseController::LateUpdate();
    if (CellData().empty() || !LastRowBound()) {
        return;
    }
    // At rest with 50 rows one request goes out; a scroll, or growth to 100 rows, permits the
    // next.
    if (askedRows_ == CellData().size() && askedPosition_ == scrollPosition) {
        return;
    }
    // Noted before the call, since the callback may replace the records and so change the count.
    askedRows_ = CellData().size();
    askedPosition_ = scrollPosition;
    if (requestNextPage_) {
        requestNextPage_();
    }
}

void UIScrollView_Rank::SetEmptyItemPrev() {
    if (requestPrevPage_) {
        requestPrevPage_();
    }
}

void UIScrollView_Rank::SetEmptyItemNext() {
    if (requestNextPage_) {
        requestNextPage_();
    }
}

}  // namespace gemfall
