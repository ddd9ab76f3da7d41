#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UINavigation.h"
#include "platform/ui/UISystem.h"

namespace gemfall::bench {
namespace {

// A lobby-sized interface: 200 elements on one canvas, 50 of them texts
// (Hangul and Latin), the rest rounded panels, icons, buttons and bars in
// groups of four under 50 parents.
struct BenchInterface {
    std::vector<Text*> texts;
};

BenchInterface BuildInterface() {
    BenchInterface ui;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    for (int group = 0; group < 50; ++group) {
        GameObject& panel = GameObject::Create("Panel", &root.transform());
        auto& panelRect = panel.AddComponent<RectTransform>();
        panelRect.SetAnchors({0, 0});
        panelRect.anchoredPosition = {static_cast<float>(group % 10) * 125.0f,
                                      static_cast<float>(group / 10) * 140.0f};
        panelRect.sizeDelta = {120, 130};
        auto& panelImage = panel.AddComponent<Image>();
        panelImage.cornerRadius = 10.0f;
        panelImage.color = {0.1f, 0.1f, 0.2f, 0.9f};

        GameObject& icon = GameObject::Create("Icon", &panel.transform());
        auto& iconRect = icon.AddComponent<RectTransform>();
        iconRect.SetAnchors({0.5f, 1.0f});
        iconRect.anchoredPosition = {0, -10};
        iconRect.sizeDelta = {48, 48};
        auto& iconImage = icon.AddComponent<Image>();
        iconImage.type = Image::Type::Filled;
        iconImage.fillMethod = Image::FillMethod::Radial360;
        iconImage.fillOrigin = Image::kRadialTop;
        iconImage.fillAmount = 0.35f;

        GameObject& button = GameObject::Create("Button", &panel.transform());
        auto& buttonRect = button.AddComponent<RectTransform>();
        buttonRect.SetAnchors({0.5f, 0.0f});
        buttonRect.anchoredPosition = {0, 8};
        buttonRect.sizeDelta = {100, 30};
        button.AddComponent<Image>().cornerRadius = 6.0f;
        button.AddComponent<Button>();

        GameObject& label = GameObject::Create("Label", &button.transform());
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetStretch();
        auto& text = label.AddComponent<Text>();
        text.SetFontSize(16.0f);
        text.SetAlignment(TextAnchor::MiddleCenter);
        text.SetText(group % 2 == 0 ? "보상 받기 " + std::to_string(group)
                                    : "Claim reward " + std::to_string(group));
        text.raycastTarget = false;
        ui.texts.push_back(&text);
    }
    return ui;
}

constexpr int kWarmFrames = 3;

// Layout and draw list of the steady interface.
void BM_UILayoutSteady(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildInterface();
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.ui().Layout();
        benchmark::DoNotOptimize(engine.ui().drawList().vertices.data());
    }
    probe.Report(state);
    state.counters["vertices"] = static_cast<double>(engine.ui().drawList().vertices.size());
    state.counters["batches"] = static_cast<double>(engine.ui().drawList().batches.size());
}
BENCHMARK(BM_UILayoutSteady);

// The same with one text changed every frame (a score counting up): that text
// lays out again, its glyphs already in the atlas.
void BM_UILayoutOneTextChanged(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const BenchInterface ui = BuildInterface();
    const std::array<std::string, 2> values = {"점수 12340", "점수 12341"};
    for (int i = 0; i < kWarmFrames; ++i) {
        ui.texts[7]->SetText(values[static_cast<std::size_t>(i % 2)]);
        engine.RunFrame();
    }
    std::size_t n = 0;
    const AllocationProbe probe;
    for (auto _ : state) {
        ui.texts[7]->SetText(values[n++ % 2]);
        engine.ui().Layout();
        benchmark::DoNotOptimize(engine.ui().drawList().vertices.data());
    }
    probe.Report(state);
}
BENCHMARK(BM_UILayoutOneTextChanged);

// A whole headless frame with the steady interface: input dispatch, the
// buttons' LateUpdate, layout. Heap allocations per frame should be zero.
void BM_UIFrameSteady(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildInterface();
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_UIFrameSteady);

// The steady frame with the menus' navigation on and a key-set focus: each
// frame checks the focus can still be reached and draws its ring. Compare
// with BM_UIFrameSteady, whose navigation is Off.
void BM_UIFrameFocused(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildInterface();
    engine.ui().SetNavigationMode(UINavigationMode::Menus);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    InputState tab;
    tab.SetKey(Key::Tab, true);
    engine.ui().DispatchInput(tab);
    engine.RunFrame();
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
    state.counters["ring"] = engine.ui().isFocusRingShown() ? 1.0 : 0.0;
}
BENCHMARK(BM_UIFrameFocused);

// One Tab through the lobby's 50 buttons: the candidates are gathered from
// the last layout's hits and the next in drawing order is taken.
void BM_UINavigationTab(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    BuildInterface();
    engine.ui().SetNavigationMode(UINavigationMode::Menus);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
    }
    InputState tab;
    tab.SetKey(Key::Tab, true);
    engine.ui().DispatchInput(tab);
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.ui().DispatchInput(tab);
        benchmark::DoNotOptimize(engine.ui().focusedButton());
    }
    probe.Report(state);
}
BENCHMARK(BM_UINavigationTab);

// Rasterising one Hangul syllable not seen before, at 24 pixels, into the
// atlas; every iteration takes the next syllable.
void BM_GlyphRasteriseHangul(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    Font& font = engine.ui().GetFont(false);
    const int pixelSize = static_cast<int>(state.range(0));
    // Opens the size, so that only glyphs are measured.
    font.GetGlyph(U' ', pixelSize);
    char32_t next = 0xAC00;
    int size = pixelSize;
    for (auto _ : state) {
        if (next > 0xD7A3) {
            // All 11,172 syllables done: go on at another size.
            next = 0xAC00;
            ++size;
            state.PauseTiming();
            font.GetGlyph(U' ', size);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(font.GetGlyph(next++, size));
    }
    state.counters["pages"] = font.pageCount();
}
BENCHMARK(BM_GlyphRasteriseHangul)->Arg(24)->Arg(48);

// Looking up a glyph already in the atlas, as every layout does.
void BM_GlyphLookupWarm(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    Font& font = engine.ui().GetFont(false);
    for (char32_t cp = 0xAC00; cp < 0xAC00 + 256; ++cp) {
        font.GetGlyph(cp, 24);
    }
    char32_t cp = 0xAC00;
    const AllocationProbe probe;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.GetGlyph(cp, 24));
        cp = cp == 0xAC00 + 255 ? 0xAC00 : cp + 1;
    }
    probe.Report(state);
}
BENCHMARK(BM_GlyphLookupWarm);

}  // namespace
}  // namespace gemfall::bench
