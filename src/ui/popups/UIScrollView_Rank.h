#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "online/RankRecords.h"
#include "ui/widgets/BaseController.h"

namespace gemfall {

// The season board's recycled list: it asks for the next page as its last
// row comes into view (again after each scroll while it stays there, so a
// page that failed is asked for again), and when the player pulls past the
// end.
class UIScrollView_Rank final : public ReuseScroller::BaseController<VantorRankUserInfo> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIScrollView_Rank>(*this);
    }

    void SetPageCallback(std::function<void()> prev, std::function<void()> next);
    // The whole board loaded so far, from its top.
    void SetRankInfo(const std::vector<VantorRankUserInfo>& list);
    // Rows were appended to the records: the list grows where it stands.
    void UpdateRankInfo(const std::vector<VantorRankUserInfo>& list);

    void SetEmptyItemPrev() override;
    void SetEmptyItemNext() override;

protected:
    void LateUpdate() override;

private:
    bool LastRowBound() const;

    std::function<void()> requestPrevPage_;
    std::function<void()> requestNextPage_;
    // The rows and the scroll position when the next page was last asked
    // for.
    std::size_t askedRows_ = 0;
    glm::vec2 askedPosition_{-1.0f};
};

}  // namespace gemfall
