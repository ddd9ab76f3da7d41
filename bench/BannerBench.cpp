#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "WindowedBench.h"
#include "content/StartUpBuilder.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "online/BannerInfo.h"
#include "online/BannerManager.h"

namespace gemfall::bench {
namespace {

// A presented frame of the start-up's full-screen banner in the real window
// at 1280x720 with the GL renderer: the trial picture with argument 0, the
// trial video playing (decoded on its thread, handed over and uploaded each
// frame) with 1. The difference is what a playing video banner costs a
// frame. Median frame time and what a frame allocates.
void BM_FullBannerFrame(benchmark::State& state) {
    auto engine = MakeWindowedEngine(state);
    if (!engine) {
        return;
    }
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    TableManager::instance().LoadLanguageTable();
    BannerManager& banners = StartUpBuilder::Build();
    const bool video = state.range(0) != 0;
    const std::filesystem::path file = std::filesystem::path(GEMFALL_ASSETS_DIR) / "banners" /
                                       (video ? "orbit-garden.mp4" : "skyhook-rally.jpg");
    BannerInfo banner;
    banner.bannerType = 1;
    banner.productID = "gemfall.example.bench";
    banners.ShowBanner(file, banner, {});
    for (int i = 0; i < 60; ++i) {
        engine->RunFrame();
    }
    if (!banners.isBannerShown()) {
        state.SkipWithError("the banner did not show");
        return;
    }
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    const AllocationProbe probe;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->RunFrame();
        frameTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    probe.Report(state);
    state.counters["median_ms"] = Median(frameTimes);
}
BENCHMARK(BM_FullBannerFrame)->ArgName("video")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemfall::bench
