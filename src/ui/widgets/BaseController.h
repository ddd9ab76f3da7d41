#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <list>
#include <utility>
#include <vector>

#include "platform/core/CloneMap.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/widgets/BaseCell.h"

namespace gemfall::ReuseScroller {

enum class Direction : int { Vertical = 0, Horizontal = 1 };

// Margins inside the content, in canvas units.
struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// A long list of records shown through a scroll view with only as many cells
// as cover the viewport (and `activePadding` beyond it): a cell that scrolls
// out at one end is moved to the other and bound to the next record. Lives
// beside the ScrollRect it drives. Owners derive from it, give T and may
// override the cell size and the end-of-data hooks; their cell class derives
// from BaseCell<T>.
//
// Distances below are along the scroll axis from the content's start edge
// (top, or left; the opposite edge with `scrollReverse`).
template <class T>
class BaseController : public Component {
public:
    Direction scrollDirection = Direction::Vertical;
    // The list grows from the bottom, or from the right.
    bool scrollReverse = false;
    // Cell template: an inactive object carrying a BaseCell<T>.
    ObjectRef<GameObject> cellObject;
    // A cell's length along the scroll axis unless GetCellSize says otherwise.
    float defaultCellSize = 200.0f;
    // Gap between neighbouring cells.
    float spacing = 20.0f;
    Padding contentPadding;
    // How far beyond the visible area cells stay bound.
    float activePadding = 0.0f;
    // The scroll view driven; the one beside this component when unset.
    ObjectRef<ScrollRect> scrollRect;
    // The normalised scroll position last seen.
    glm::vec2 scrollPosition{0.0f};
    // The cells in display order.
    std::list<ObjectRef<BaseCell<T>>> cells;
    // Cells bound to a record (shown).
    int activeCellCount = 0;

    const std::vector<T>& CellData() const { return cellData_; }
    // For records changed in place, followed by UpdateData.
    std::vector<T>& CellData() { return cellData_; }
    // New records: the cells are made anew and the list scrolls to its start.
    void SetCellData(std::vector<T> data) {
        cellData_ = std::move(data);
        activeCellCount = 0;
        ReloadData(true);
    }
    // The records changed in place: the cells are bound again where they
    // stand, and the scroll position is kept.
    void UpdateData() { ReloadData(false); }

    virtual float GetCellSize(int index) const {
        (void)index;
        return defaultCellSize;
    }
    // The player scrolled past the first or the last record (vertical lists),
    // once for every cell recycled there while fewer than 70 % of the cells
    // show a record: where an owner loads the previous or next page.
    virtual void SetEmptyItemPrev() {}
    virtual void SetEmptyItemNext() {}

    // The scroll view moved to `position` (normalised).
    void OnScrolled(glm::vec2 position) {
        if (!SetUp()) {
            return;
        }
        DropDestroyedCells();
        const unsigned reloads = reloads_;
        const glm::vec2 movement = (position - scrollPosition) * (scrollReverse ? -1.0f : 1.0f);
        const float along = IsVertical() ? -movement.y : movement.x;
        if (along > 0.0f) {
            MoveFirstCellsToEnd();
        } else if (along < 0.0f) {
            MoveLastCellsToFront();
        }
        // A hook that loaded new records has already laid out the list anew.
        if (reloads != reloads_) {
            return;
        }
        Fill();
        scrollPosition = position;
    }

protected:
    void Awake() override { SetUp(); }

    // The viewport's size is that of the last layout: once it is known, or
    // whenever it changes, the content and cells follow.
    void LateUpdate() override {
        if (!SetUp()) {
            return;
        }
        const float length = ViewLength();
        if (length != viewLength_) {
            viewLength_ = length;
            ReloadData(false);
        }
    }

    void OnCloned(const CloneMap& map) override {
        cellObject = map.Remap(cellObject);
        scrollRect = map.Remap(scrollRect);
        for (ObjectRef<BaseCell<T>>& cell : cells) {
            cell = map.Remap(cell);
        }
        subscribed_ = false;
    }

private:
    bool IsVertical() const { return scrollDirection == Direction::Vertical; }

    ScrollRect* Scroll() const {
        if (ScrollRect* scroll = scrollRect.Get()) {
            return scroll;
        }
        return gameObject().GetComponent<ScrollRect>();
    }
    RectTransform* Content() const {
        const ScrollRect* scroll = Scroll();
        return scroll != nullptr ? scroll->content.Get() : nullptr;
    }
    RectTransform* View() const {
        const ScrollRect* scroll = Scroll();
        if (scroll == nullptr) {
            return nullptr;
        }
        if (RectTransform* view = scroll->viewport.Get()) {
            return view;
        }
        return scroll->gameObject().GetComponent<RectTransform>();
    }

    // Anchors the content to its start edge and listens to the scroll view,
    // once; false while there is no scroll view with a content.
    bool SetUp() {
        ScrollRect* scroll = Scroll();
        RectTransform* content = Content();
        if (scroll == nullptr || content == nullptr || View() == nullptr) {
            return false;
        }
        if (subscribed_) {
            return true;
        }
        subscribed_ = true;
        const glm::vec2 start = StartAnchor();
        content->anchorMin = IsVertical() ? glm::vec2(0.0f, start.y) : glm::vec2(start.x, 0.0f);
        content->anchorMax = IsVertical() ? glm::vec2(1.0f, start.y) : glm::vec2(start.x, 1.0f);
        content->pivot = IsVertical() ? glm::vec2(0.5f, start.y) : glm::vec2(start.x, 0.5f);
        content->anchoredPosition = glm::vec2(0.0f);
        content->sizeDelta = glm::vec2(0.0f);
        scroll->onValueChanged.AddListener([self = ObjectRef<BaseController>(this)](glm::vec2 p) {
            if (BaseController* list = self.Get()) {
                list->OnScrolled(p);
            }
        });
        return true;
    }

    // The content's start edge as an anchor: top, bottom, left or right.
    glm::vec2 StartAnchor() const {
        if (IsVertical()) {
            return {0.5f, scrollReverse ? 0.0f : 1.0f};
        }
        return {scrollReverse ? 1.0f : 0.0f, 0.5f};
    }

    float ViewLength() const {
        const RectTransform* view = View();
        if (view == nullptr) {
            return 0.0f;
        }
        const glm::vec2 size = view->rect().size;
        return IsVertical() ? size.y : size.x;
    }
    float LeadingMargin() const {
        if (IsVertical()) {
            return static_cast<float>(scrollReverse ? contentPadding.bottom : contentPadding.top);
        }
        return static_cast<float>(scrollReverse ? contentPadding.right : contentPadding.left);
    }
    float TrailingMargin() const {
        if (IsVertical()) {
            return static_cast<float>(scrollReverse ? contentPadding.top : contentPadding.bottom);
        }
        return static_cast<float>(scrollReverse ? contentPadding.left : contentPadding.right);
    }
    // How far the content has moved from its start.
    float ScrolledDistance() const {
        const RectTransform* content = Content();
        const glm::vec2 at = content != nullptr ? content->anchoredPosition : glm::vec2(0.0f);
        if (IsVertical()) {
            return scrollReverse ? -at.y : at.y;
        }
        return scrollReverse ? at.x : -at.x;
    }
    float ActiveHeadEdge() const { return ScrolledDistance() - activePadding; }
    float ActiveTailEdge() const { return ScrolledDistance() + ViewLength() + activePadding; }

    float LeadingEdge(const BaseCell<T>& cell) const {
        if (IsVertical()) {
            return scrollReverse ? cell.Bottom() : -cell.Top();
        }
        return scrollReverse ? -cell.Right() : cell.Left();
    }
    float TrailingEdge(const BaseCell<T>& cell) const {
        if (IsVertical()) {
            return scrollReverse ? cell.Top() : -cell.Bottom();
        }
        return scrollReverse ? -cell.Left() : cell.Right();
    }
    float Length(const BaseCell<T>& cell) const { return TrailingEdge(cell) - LeadingEdge(cell); }
    void PlaceLeadingAt(BaseCell<T>& cell, float distance) const {
        if (IsVertical()) {
            scrollReverse ? cell.SetBottom(distance) : cell.SetTop(-distance);
        } else {
            scrollReverse ? cell.SetRight(-distance) : cell.SetLeft(distance);
        }
    }
    void PlaceTrailingAt(BaseCell<T>& cell, float distance) const {
        if (IsVertical()) {
            scrollReverse ? cell.SetTop(distance) : cell.SetBottom(-distance);
        } else {
            scrollReverse ? cell.SetLeft(-distance) : cell.SetRight(distance);
        }
    }

    BaseCell<T>* First() const { return cells.empty() ? nullptr : cells.front().Get(); }
    BaseCell<T>* Last() const { return cells.empty() ? nullptr : cells.back().Get(); }
    float CellsHeadEdge() const {
        const BaseCell<T>* first = First();
        return first != nullptr ? LeadingEdge(*first) : LeadingMargin();
    }
    float CellsTailEdge() const {
        const BaseCell<T>* last = Last();
        return last != nullptr ? TrailingEdge(*last) : TrailingMargin();
    }
    int RecordCount() const { return static_cast<int>(cellData_.size()); }
    bool FewCellsBound() const {
        return static_cast<float>(cells.size()) * 0.7f > static_cast<float>(activeCellCount);
    }

    void ReloadData(bool isReset) {
        if (!SetUp()) {
            return;
        }
        RectTransform& content = *Content();
        float length = LeadingMargin() + TrailingMargin();
        for (int i = 0; i < RecordCount(); ++i) {
            length += GetCellSize(i);
        }
        if (RecordCount() > 1) {
            length += spacing * static_cast<float>(RecordCount() - 1);
        }
        const float view = ViewLength();
        (IsVertical() ? content.sizeDelta.y : content.sizeDelta.x) = length > view ? length : view;
        if (isReset) {
            ++reloads_;
            for (const ObjectRef<BaseCell<T>>& cell : cells) {
                if (BaseCell<T>* shown = cell.Get()) {
                    // Hidden at once: the copies go at the end of the frame.
                    shown->gameObject().SetActive(false);
                    Object::Destroy(shown->gameObject());
                }
            }
            cells.clear();
            activeCellCount = 0;
            if (ScrollRect* scroll = Scroll()) {
                scroll->StopMovement();
            }
            content.anchoredPosition = glm::vec2(0.0f);
            scrollPosition = Scroll()->normalizedPosition();
            OnScrolled(scrollPosition);
            return;
        }
        DropDestroyedCells();
        BaseCell<T>* previous = nullptr;
        for (const ObjectRef<BaseCell<T>>& cell : cells) {
            BaseCell<T>& shown = *cell.Get();
            if (previous == nullptr) {
                const float leading = LeadingEdge(shown);
                Bind(shown, shown.dataIndex);
                PlaceLeadingAt(shown, leading);
            } else {
                Bind(shown, previous->dataIndex + 1);
                PlaceLeadingAt(shown, TrailingEdge(*previous) + spacing);
            }
            previous = &shown;
        }
        Fill();
    }

    // Adds cells at the tail until the viewport (and its padding) is covered.
    void Fill() {
        if (cells.empty()) {
            AddCell(0);
        }
        while (ActiveTailEdge() >= CellsTailEdge() + spacing) {
            const float tail = CellsTailEdge();
            const int index = Last()->dataIndex + 1;
            if (!AddCell(index)) {
                return;
            }
            // Cells past the records that take no room would never cover it.
            if (index >= RecordCount() && CellsTailEdge() <= tail) {
                return;
            }
        }
    }

    bool AddCell(int index) {
        const GameObject* original = cellObject.Get();
        RectTransform* content = Content();
        if (original == nullptr || content == nullptr) {
            return false;
        }
        GameObject& copy = Object::Instantiate(*original, &content->transform());
        copy.SetActive(false);
        auto* cell = copy.GetComponent<BaseCell<T>>();
        if (cell == nullptr || copy.GetComponent<RectTransform>() == nullptr) {
            Object::Destroy(copy);
            return false;
        }
        cell->SetAnchors(content->anchorMin, content->anchorMax);
        Bind(*cell, index);
        const BaseCell<T>* last = Last();
        PlaceLeadingAt(*cell, last != nullptr ? TrailingEdge(*last) + spacing : LeadingMargin());
        if (IsVertical()) {
            cell->SetOffsetHorizontal(static_cast<float>(contentPadding.left),
                                      static_cast<float>(contentPadding.right));
        } else {
            cell->SetOffsetVertical(static_cast<float>(contentPadding.top),
                                    static_cast<float>(contentPadding.bottom));
        }
        cells.emplace_back(cell);
        return true;
    }

    void Bind(BaseCell<T>& cell, int index) {
        cell.dataIndex = index;
        GameObject& object = cell.gameObject();
        if (index < 0 || index >= RecordCount()) {
            if (object.activeSelf()) {
                object.SetActive(false);
                --activeCellCount;
            }
            return;
        }
        const float size = GetCellSize(index);
        IsVertical() ? cell.SetHeight(size) : cell.SetWidth(size);
        cell.UpdateContent(cellData_[static_cast<std::size_t>(index)]);
        if (!object.activeSelf()) {
            object.SetActive(true);
            ++activeCellCount;
        }
    }

    // The list moved toward its end: cells gone past the head go to the tail.
    void MoveFirstCellsToEnd() {
        const unsigned reloads = reloads_;
        // Each move binds a later record; past the records nothing changes.
        for (std::size_t guard = cellData_.size() + cells.size(); guard > 0; --guard) {
            if (cells.size() < 2 || ActiveHeadEdge() < CellsHeadEdge() + Length(*First())) {
                return;
            }
            BaseCell<T>& moved = *First();
            const BaseCell<T>& last = *Last();
            const bool lastWasAtEnd = last.dataIndex >= RecordCount() - 1;
            const float tail = TrailingEdge(last);
            cells.splice(cells.end(), cells, cells.begin());
            Bind(moved, last.dataIndex + 1);
            PlaceLeadingAt(moved, tail + spacing);
            if (IsVertical() && lastWasAtEnd && FewCellsBound()) {
                SetEmptyItemNext();
                if (reloads != reloads_) {
                    return;
                }
            }
        }
    }

    // The list moved toward its start: cells gone past the tail go to the head.
    void MoveLastCellsToFront() {
        const unsigned reloads = reloads_;
        for (std::size_t guard = cellData_.size() + cells.size(); guard > 0; --guard) {
            // A cell whose head just touches the active tail stays: Fill
            // would make it again at once.
            if (cells.size() < 2 || ActiveTailEdge() >= CellsTailEdge() - Length(*Last())) {
                return;
            }
            BaseCell<T>& moved = *Last();
            const BaseCell<T>& first = *First();
            const bool firstWasAtStart = first.dataIndex <= 0;
            const float head = LeadingEdge(first);
            cells.splice(cells.begin(), cells, std::prev(cells.end()));
            Bind(moved, first.dataIndex - 1);
            PlaceTrailingAt(moved, head - spacing);
            if (IsVertical() && firstWasAtStart && FewCellsBound()) {
                SetEmptyItemPrev();
                if (reloads != reloads_) {
                    return;
                }
            }
        }
    }

    // Cells destroyed from outside are forgotten rather than followed.
    void DropDestroyedCells() {
        cells.remove_if([](const ObjectRef<BaseCell<T>>& cell) { return !cell; });
    }

    std::vector<T> cellData_;
    // The viewport's length at the last layout seen.
    float viewLength_ = -1.0f;
    // Counts full reloads, so a loop notices when a hook reloaded the list.
    unsigned reloads_ = 0;
    bool subscribed_ = false;
};

}  // namespace gemfall::ReuseScroller
