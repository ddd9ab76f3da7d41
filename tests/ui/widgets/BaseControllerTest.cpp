#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIFixture.h"
#include "ui/widgets/BaseCell.h"
#include "ui/widgets/BaseController.h"

namespace gemfall::test {
namespace {

using ReuseScroller::BaseCell;
using ReuseScroller::BaseController;
using ReuseScroller::Direction;

class NumberCell final : public BaseCell<int> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<NumberCell>(*this);
    }
    void UpdateContent(const int& item) override { shown = item; }
    int shown = -1;
};

class NumberList final : public BaseController<int> {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<NumberList>(*this);
    }
    void SetEmptyItemPrev() override { ++prevCalls; }
    void SetEmptyItemNext() override {
        ++nextCalls;
        if (onNext) {
            onNext();
        }
    }
    int prevCalls = 0;
    int nextCalls = 0;
    std::function<void()> onNext;
};

std::vector<int> Rows(int count) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    std::iota(rows.begin(), rows.end(), 1000);
    return rows;
}

// A 400x600 view in the middle of the canvas; cells 100 long with 20 between
// them and margins of 10 (along) and 5 (across): five cells cover the view.
class BaseControllerTest : public UITest {
protected:
    void Build(Direction direction = Direction::Vertical, bool reverse = false) {
        Canvas& canvas = MakeCanvas();
        const bool vertical = direction == Direction::Vertical;
        view = &MakeRect(canvas, {0.5f, 0.5f}, {0, 0},
                         vertical ? glm::vec2{400, 600} : glm::vec2{600, 400}, "View");
        view->gameObject().SetActive(false);
        scroll = &view->gameObject().AddComponent<ScrollRect>();
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        content = &MakeRect(*view, {0, 1}, {0, 0}, {0, 0}, "Content");
        scroll->content = content;
        GameObject& cellTemplate = GameObject::Create("Cell");
        cellTemplate.SetActive(false);
        cellTemplate.AddComponent<RectTransform>().sizeDelta = {100, 100};
        cellTemplate.AddComponent<NumberCell>();
        list = &view->gameObject().AddComponent<NumberList>();
        list->scrollDirection = direction;
        list->scrollReverse = reverse;
        list->cellObject = &cellTemplate;
        list->defaultCellSize = 100.0f;
        list->spacing = 20.0f;
        list->contentPadding =
            vertical ? ReuseScroller::Padding{5, 5, 10, 10} : ReuseScroller::Padding{10, 10, 5, 5};
        view->gameObject().SetActive(true);
    }

    void Show(int rows) {
        list->SetCellData(Rows(rows));
        Step(2);
    }
    // Moves the content to `distance` from its start (vertical list) and lets
    // the scroll view report it.
    void ScrollTo(float distance) {
        content->anchoredPosition.y = distance;
        Step();
    }
    std::vector<NumberCell*> Cells() const {
        std::vector<NumberCell*> shown;
        for (const auto& cell : list->cells) {
            shown.push_back(static_cast<NumberCell*>(cell.Get()));
        }
        return shown;
    }
    bool Shows(int record) const {
        for (const NumberCell* cell : Cells()) {
            if (cell->dataIndex == record && cell->gameObject().activeSelf()) {
                return true;
            }
        }
        return false;
    }
    // Cell copies alive under the content.
    int CopiesUnderContent() const {
        int alive = 0;
        for (int i = 0; i < content->transform().childCount(); ++i) {
            alive += content->transform().GetChild(i).gameObject().IsDestroyed() ? 0 : 1;
        }
        return alive;
    }
    // Every cell follows the one before it, and shows its record.
    void ExpectCellsInOrder() const {
        const std::vector<NumberCell*> shown = Cells();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const NumberCell& cell = *shown[i];
            const bool bound =
                cell.dataIndex >= 0 && cell.dataIndex < static_cast<int>(list->CellData().size());
            EXPECT_EQ(cell.gameObject().activeSelf(), bound) << "cell " << i;
            if (bound) {
                EXPECT_EQ(cell.shown, list->CellData()[static_cast<std::size_t>(cell.dataIndex)]);
                EXPECT_FLOAT_EQ(cell.Top() - cell.Bottom(), 100.0f);
            }
            if (i > 0) {
                EXPECT_EQ(cell.dataIndex, shown[i - 1]->dataIndex + 1);
                EXPECT_FLOAT_EQ(cell.Top(), shown[i - 1]->Bottom() - 20.0f);
            }
        }
    }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    NumberList* list = nullptr;
};

TEST_F(BaseControllerTest, OnlyTheCellsThatCoverTheViewAreMade) {
    struct Case {
        int rows;
        int active;
        float contentLength;
    };
    // 1 row: shorter than the view, which gives the length; the cells past
    // the data still take their places, hidden.
    for (const Case& c :
         {Case{0, 0, 600.0f}, Case{1, 1, 600.0f}, Case{10, 5, 1200.0f}, Case{1000, 5, 120000.0f}}) {
        SCOPED_TRACE(c.rows);
        Build();
        Show(c.rows);
        ASSERT_EQ(list->cells.size(), 5u);
        EXPECT_EQ(list->activeCellCount, c.active);
        EXPECT_FLOAT_EQ(content->rect().size.y, c.contentLength);
        const std::vector<NumberCell*> shown = Cells();
        EXPECT_EQ(shown.front()->dataIndex, 0);
        EXPECT_FLOAT_EQ(shown.front()->Top(), -10.0f);
        // Across the list: the content's width less the margins.
        if (c.rows > 0) {
            EXPECT_FLOAT_EQ(shown.front()->Width(), 390.0f);
        }
        ExpectCellsInOrder();
        EXPECT_EQ(list->nextCalls + list->prevCalls, 0);
        Object::DestroyImmediate(view->gameObject().transform().parent()->gameObject());
    }
}

TEST_F(BaseControllerTest, ScrollingRecyclesTheSameCells) {
    Build();
    Show(1000);
    // Down by steps of a fling's size, then a jump far down and back up. A
    // view of 600 between two cells' edges meets six of them, never more.
    for (float distance = 0.0f; distance <= 3000.0f; distance += 37.0f) {
        ScrollTo(distance);
        ASSERT_LE(list->cells.size(), 6u) << distance;
        // The view is covered: the first cell starts at or above its top.
        EXPECT_LE(-Cells().front()->Top(), distance + 20.0f) << distance;
        ExpectCellsInOrder();
    }
    for (const float distance : {1200.0f, 60000.0f, 0.0f, 119400.0f, 610.0f}) {
        ScrollTo(distance);
        // The first row reaching into the view and the last are shown.
        const int top = static_cast<int>(std::floor((distance - 110.0f) / 120.0f)) + 1;
        const int bottom = static_cast<int>(std::ceil((distance + 590.0f) / 120.0f)) - 1;
        EXPECT_TRUE(Shows(top) && Shows(bottom)) << distance;
        EXPECT_LE(list->cells.size(), 6u) << distance;
        ExpectCellsInOrder();
    }
    Step();
    EXPECT_EQ(list->cells.size(), 6u);
    EXPECT_EQ(CopiesUnderContent(), 6);
    EXPECT_EQ(list->nextCalls + list->prevCalls, 0);
}

TEST_F(BaseControllerTest, UpdateKeepsThePositionAndResetGoesBackToTheStart) {
    Build();
    Show(1000);
    ScrollTo(1250.0f);
    for (int& row : list->CellData()) {
        row = -row;
    }
    list->UpdateData();
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1250.0f);
    EXPECT_EQ(Cells().front()->dataIndex, 10);
    EXPECT_EQ(Cells().front()->shown, -1010);
    ExpectCellsInOrder();
    // New records: back to the start, the cells made anew.
    list->SetCellData(Rows(3));
    Step(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    EXPECT_EQ(Cells().front()->dataIndex, 0);
    EXPECT_EQ(list->activeCellCount, 3);
    EXPECT_EQ(CopiesUnderContent(), 5);
    ExpectCellsInOrder();
}

// Ten records cover two views; past either end the cells recycled while
// fewer than 70 % of them show a record call the end hooks.
TEST_F(BaseControllerTest, ScrollingPastAnEndCallsItsHook) {
    Build();
    Show(10);
    ScrollTo(600.0f);  // the last record at the view's bottom
    EXPECT_EQ(list->nextCalls, 0);
    ScrollTo(1200.0f);  // a whole view past it: four cells recycled there
    EXPECT_EQ(list->nextCalls, 4);
    EXPECT_EQ(list->activeCellCount, 0);
    ScrollTo(0.0f);
    EXPECT_EQ(list->activeCellCount, 5);
    EXPECT_EQ(Cells().front()->dataIndex, 0);
    ScrollTo(-600.0f);
    EXPECT_EQ(list->prevCalls, 4);
    EXPECT_EQ(list->nextCalls, 4);
    ExpectCellsInOrder();
}

// A hook that loads more records from inside the scroll leaves a whole list.
TEST_F(BaseControllerTest, AHookMayReloadTheList) {
    Build();
    Show(10);
    list->onNext = [this] { list->SetCellData(Rows(20)); };
    ScrollTo(1200.0f);
    EXPECT_EQ(list->nextCalls, 1);
    EXPECT_EQ(list->CellData().size(), 20u);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    EXPECT_EQ(Cells().front()->dataIndex, 0);
    EXPECT_EQ(list->activeCellCount, 5);
    ExpectCellsInOrder();
}

TEST_F(BaseControllerTest, RecordZeroSitsAtTheStartEdgeOfEachDirection) {
    struct Case {
        Direction direction;
        bool reverse;
        // The viewport edge record 0 keeps 10 units from (x or y, min or max).
        int axis;
        bool atMax;
    };
    for (const Case& c :
         {Case{Direction::Vertical, false, 1, true}, Case{Direction::Vertical, true, 1, false},
          Case{Direction::Horizontal, false, 0, false},
          Case{Direction::Horizontal, true, 0, true}}) {
        SCOPED_TRACE(static_cast<int>(c.direction) * 2 + (c.reverse ? 1 : 0));
        Build(c.direction, c.reverse);
        Show(10);
        EXPECT_EQ(list->cells.size(), 5u);
        const NumberCell& first = *Cells().front();
        ASSERT_EQ(first.dataIndex, 0);
        const UIRect cell = first.gameObject().GetComponent<RectTransform>()->screenRect();
        const UIRect edge = view->screenRect();
        const float scale = view->screenScale()[c.axis];
        if (c.atMax) {
            EXPECT_NEAR(edge.max()[c.axis] - cell.max()[c.axis], 10.0f * scale, 0.01f);
        } else {
            EXPECT_NEAR(cell.min[c.axis] - edge.min[c.axis], 10.0f * scale, 0.01f);
        }
        // The next record lies further from that edge.
        const UIRect second = Cells()[1]->gameObject().GetComponent<RectTransform>()->screenRect();
        EXPECT_EQ(c.atMax ? second.max()[c.axis] < cell.min[c.axis]
                          : second.min[c.axis] > cell.max()[c.axis],
                  true);
        Object::DestroyImmediate(view->gameObject().transform().parent()->gameObject());
    }
}

}  // namespace
}  // namespace gemfall::test
