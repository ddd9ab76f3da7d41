/*
 * Measures the cost of a headless frame while a long list with reused cells is scrolling.
 * BuildBoard assembles the canvas, scroll view, row template and data; the benchmark then moves
 * the content directly and runs a frame, in which the board hands rows to its cells through
 * UpdateContent. The Engine has to exist before BuildBoard creates objects. Warm-up and
 * measurement share one step, so the allocation probe sees the same work that was warmed.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/widgets/BaseCell.h"
#include "ui/widgets/BaseController.h"

namespace gemfall::bench {
namespace {

struct BoardRow {
    int rank = 0;
    int score = 0;
};

// A ranking row: a panel, the rank and the score.
class BoardCell final : public ReuseScroller::BaseCell<BoardRow> {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoardCell>(*this); }
    // A copied cell still refers to the labels of the cell it came from. Remapping points it at
    // its own copies; without this, rows would write into the template's texts.
    void OnCloned(const CloneMap& map) override {
        rank = map.Remap(rank);
        score = map.Remap(score);
    }
    void UpdateContent(const BoardRow& item) override {
        Write(rank, item.rank);
        Write(score, item.score);
    }
    ObjectRef<Text> rank;
    ObjectRef<Text> score;

private:
    // Formats on the stack, so the conversion needs no heap string. Sixteen characters hold any
    // 32-bit int (at most 11 with the sign), which is why the error code is not checked. The
    // digits have no terminator; the view carries their length.
    static void Write(const ObjectRef<Text>& field, int value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        field->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
};

// Adds only Clone; the scrolling and cell reuse come from the base controller.
class Board final : public ReuseScroller::BaseController<BoardRow> {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Board>(*this); }
};

// Creates the label under the given parent, so that it belongs to the row's hierarchy and is
// copied with it.
Text& AddLabel(Transform& parent, glm::vec2 anchor) {
    GameObject& object = GameObject::Create("Label", &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchor);
    rect.sizeDelta = {160, 40};
    auto& text = object.AddComponent<Text>();
    text.SetFontSize(22.0f);
    return text;
}

// A 600x560 board of 1,000 rows of 64 units.
ScrollRect& BuildBoard() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& viewObject = GameObject::Create("View", &canvas.transform());
    // Kept inactive until the scroll view and board are fully configured, so they do not become
    // active with missing references or sizes.
    viewObject.SetActive(false);
    auto& view = viewObject.AddComponent<RectTransform>();
    view.sizeDelta = {600, 560};
    auto& scroll = viewObject.AddComponent<ScrollRect>();
    // The benchmark drives the content itself, so the scroll view must neither pull it back at the
    // ends nor add a glide of its own.
    scroll.movementType = ScrollRect::MovementType::Unrestricted;
    scroll.inertia = false;
    GameObject& contentObject = GameObject::Create("Content", &viewObject.transform());
    scroll.content = &contentObject.AddComponent<RectTransform>();

    // The template for the rows: it stays inactive and serves only as the source the board is
    // given.
    GameObject& cellObject = GameObject::Create("Row");
    cellObject.SetActive(false);
    cellObject.AddComponent<RectTransform>().sizeDelta = {600, 64};
    cellObject.AddComponent<Image>().cornerRadius = 8.0f;
    auto& cell = cellObject.AddComponent<BoardCell>();
    cell.rank = &AddLabel(cellObject.transform(), {0.0f, 0.5f});
    cell.score = &AddLabel(cellObject.transform(), {1.0f, 0.5f});

    auto& board = viewObject.AddComponent<Board>();
    board.cellObject = &cellObject;
    // With the spacing of 8 below, rows repeat every 72 units, the divisor the benchmark uses for
    // rows_at.
    board.defaultCellSize = 64.0f;
    board.spacing = 8.0f;
    board.activePadding = 64.0f;
    viewObject.SetActive(true);
    std::vector<BoardRow> rows(1000);
    for (int i = 0; i < 1000; ++i) {
        // Scores fall from 990000 to 953037, so each has six digits; ranks grow from one digit to
        // four.
        rows[static_cast<std::size_t>(i)] = {i + 1, 990000 - i * 37};
    }
    board.SetCellData(std::move(rows));
    return scroll;
}

// A fling down the list and back: the content glides at a speed that decays
// as the scroll view's inertia does, and is flung again when it slows down
// or reaches an end. Each iteration is one whole headless frame; the cells
// are recycled by it, and its interface layout lays them out.
void BM_ScrollListFling(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    ScrollRect& scroll = BuildBoard();
    RectTransform& content = *scroll.content.Get();
    constexpr float kFlingSpeed = 9000.0f;
    // The share of speed left after one second. Raising it to the step length gives the same decay
    // whatever the step: a fling from 9000 to 200 lasts about 1.9 seconds.
    constexpr float kDecay = 0.135f;
    float speed = kFlingSpeed;
    const auto glide = [&] {
        // The furthest scroll position: content height less the view's 560, which must match the
        // height set in BuildBoard.
        const float end = content.rect().size.y - 560.0f;
        content.anchoredPosition.y += speed * Time::kFixedStep;
        speed *= std::pow(kDecay, Time::kFixedStep);
        if (content.anchoredPosition.y >= end || content.anchoredPosition.y <= 0.0f ||
            std::abs(speed) < 200.0f) {
            // Clamping before the frame runs keeps the layout from seeing a position past either
            // end, since the scroll view itself is unrestricted.
            content.anchoredPosition.y = std::clamp(content.anchoredPosition.y, 0.0f, end);
            // The new direction depends on position, not on the old sign: with an end of 1000,
            // stopping at 400 flings onward and stopping at 600 flings back.
            speed = content.anchoredPosition.y >= end * 0.5f ? -kFlingSpeed : kFlingSpeed;
        }
        engine.RunFrame();
    };
    // Warm: every row bound once, so each text has held the longest number.
    for (int i = 0; i < 600; ++i) {
        glide();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        glide();
    }
    probe.Report(state);
    // Row index at the final position: 7200 units is row 100.
    state.counters["rows_at"] = content.anchoredPosition.y / 72.0f;
}
BENCHMARK(BM_ScrollListFling);

}  // namespace
}  // namespace gemfall::bench
