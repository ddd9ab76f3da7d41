#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "platform/core/Engine.h"
#include "platform/store/AES256Cipher.h"
#include "platform/store/Prefs.h"
#include "profile/ProfileKeys.h"
#include "profile/UserDataManager.h"
#include "profile/UserRecordsJson.h"

namespace gemfall::bench {

namespace {

// A settings store of its own on the disk the game would use (the system's
// temporary folder, never the player's), removed afterwards.
class BenchStore {
public:
    BenchStore()
        : path_(std::filesystem::temp_directory_path() /
                ("gemfall-profile-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        ok_ = Prefs::Open(path_);
    }
    ~BenchStore() {
        Prefs::Close();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

// Reports the median and the 99th percentile of the iterations' times.
void ReportLatency(benchmark::State& state, std::vector<double>& milliseconds) {
    if (milliseconds.empty()) {
        return;
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["max_ms"] = milliseconds.back();
}

// One profile change made durable: the record to JSON, encrypted, written in
// a WAL transaction with a full sync, as every reward and purchase does.
// Arg: fighters owned (a first start, every fighter of the tables), which
// sets the record's size.
void BM_ProfileChangeDurable(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const std::filesystem::path previous = CSVReader::GetDataFolder();
    CSVReader::SetDataFolder(GEMFALL_ASSETS_DIR);
    ProfileKeys::Use(
        ProfileKeys::Read(std::filesystem::path(GEMFALL_ASSETS_DIR) / ProfileKeys::kFile)
            .value_or(ProfileKeys{}));
    BenchStore store;
    UserDataManager* manager = UserDataManager::instance();
    if (!store.ok() || manager == nullptr) {
        state.SkipWithError("no settings store");
        CSVReader::SetDataFolder(previous);
        return;
    }
    manager->Load();
    for (int no = 1; no <= state.range(0); ++no) {
        manager->AddNewCharacter(no);
        manager->AddCharacterShowAdsAmount(no);
    }
    Prefs::Checkpoint();
    std::vector<double> milliseconds;
    milliseconds.reserve(100000);
    const AllocationProbe probe;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->AddGold(1);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    probe.Report(state);
    ReportLatency(state, milliseconds);
    state.counters["record_bytes"] =
        static_cast<double>(Prefs::GetString(UserDataManager::kGameDataKey).size());
    CSVReader::SetDataFolder(previous);
}
BENCHMARK(BM_ProfileChangeDurable)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// The profile's own share of a save, without the store: the record to JSON
// into the text kept between saves, and encrypted to Base64; it should
// allocate its output and nothing else. Arg: fighters owned.
void BM_ProfileRecordEncode(benchmark::State& state) {
    const ProfileKeys keys =
        ProfileKeys::Read(std::filesystem::path(GEMFALL_ASSETS_DIR) / ProfileKeys::kFile)
            .value_or(ProfileKeys{});
    UserData data;
    data.goldList.push_back(UserDataInt{-1234, 1234});
    data.keyList.push_back(UserDataInt{-567, 567});
    for (int no = 1; no <= state.range(0); ++no) {
        data.characterList.push_back(UserCharacterInfo{no, 3, 12});
        data.characterShowAdsList.push_back(UserCharacterShowAdsInfo{no, 2});
    }
    std::string text;
    UserRecordsJson::Write(data, text);
    const AllocationProbe probe;
    for (auto _ : state) {
        ++data.goldList[0].value;
        UserRecordsJson::Write(data, text);
        benchmark::DoNotOptimize(AES256Cipher::AES_encrypt(text, keys.profileKey));
    }
    probe.Report(state);
}
BENCHMARK(BM_ProfileRecordEncode)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// The cipher alone, both ways, on a 4 KB text: an encode should allocate
// its output and nothing else, a decode the same.
void BM_CipherRoundTrip(benchmark::State& state) {
    const ProfileKeys keys =
        ProfileKeys::Read(std::filesystem::path(GEMFALL_ASSETS_DIR) / ProfileKeys::kFile)
            .value_or(ProfileKeys{});
    std::string text(4096, 'x');
    const bool encrypt = state.range(0) != 0;
    const std::string sealed = AES256Cipher::AES_encrypt(text, keys.profileKey).value_or("");
    const AllocationProbe probe;
    for (auto _ : state) {
        if (encrypt) {
            benchmark::DoNotOptimize(AES256Cipher::AES_encrypt(text, keys.profileKey));
        } else {
            benchmark::DoNotOptimize(AES256Cipher::AES_decrypt(sealed, keys.profileKey));
        }
    }
    probe.Report(state);
}
BENCHMARK(BM_CipherRoundTrip)->ArgName("encrypt")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The bare store: one 4 KB text made durable, for comparison.
void BM_PrefsSetStringDurable(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) {
        state.SkipWithError("no settings store");
        return;
    }
    std::string value(4096, 'x');
    std::vector<double> milliseconds;
    milliseconds.reserve(100000);
    int round = 0;
    for (auto _ : state) {
        value[static_cast<std::size_t>(round++ % 4096)] ^= 1;
        const auto start = std::chrono::steady_clock::now();
        Prefs::SetString("GameData", value);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ReportLatency(state, milliseconds);
}
BENCHMARK(BM_PrefsSetStringDurable)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace gemfall::bench
