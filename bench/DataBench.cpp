#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "platform/core/Engine.h"

namespace gemfall::bench {
namespace {

// All fifteen shipped tables, from the files to filed records, as the game
// does it at start-up: through the reader component of a headless engine.
void BM_LoadGameTables(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const std::filesystem::path previous = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    TableManager tables;
    int finished = 0;
    const AllocationProbe probe;
    for (auto _ : state) {
        tables.LoadGameTable([&finished] { ++finished; });
        benchmark::DoNotOptimize(tables.LanguageList.size());
    }
    probe.Report(state);
    state.counters["tables_per_load"] = TableManager::kTableCount;
    CSVReader::SetDataFolder(previous);
    if (finished != state.iterations()) {
        state.SkipWithError("a load did not finish");
    }
}
BENCHMARK(BM_LoadGameTables)->Unit(benchmark::kMillisecond);

// The parser alone on the largest shipped table, already decoded.
void BM_ParseLanguageTable(benchmark::State& state) {
    const std::filesystem::path previous = CSVReader::GetDataFolder();
    const std::optional<std::string> text =
        CSVReader::ReadText(GEMFALL_ASSETS_DIR, TableManager::kLanguageFile);
    CSVReader::SetDataFolder(previous);
    if (!text) {
        state.SkipWithError("no language table");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSVReader::ParseData(*text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text->size()));
}
BENCHMARK(BM_ParseLanguageTable)->Unit(benchmark::kMicrosecond);

// A header line of N distinct columns and one row: the repeat check of the
// headers must stay near linear however wide a (broken) table is.
void BM_ParseWideHeader(benchmark::State& state) {
    const auto columns = static_cast<int>(state.range(0));
    std::string header;
    std::string row;
    for (int i = 0; i < columns; ++i) {
        header += (i == 0 ? "" : ",") + ("Column" + std::to_string(i));
        row += (i == 0 ? "" : ",") + std::to_string(i);
    }
    const std::string text = header + "\r\n" + row + "\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSVReader::ParseData(text));
    }
    state.SetComplexityN(columns);
}
BENCHMARK(BM_ParseWideHeader)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace gemfall::bench
