#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "fuzz/FuzzTargets.h"
#include "platform/core/Log.h"
#include "profile/ProfileKeys.h"

namespace gemfall::fuzz {

// The target by its name in test names and messages.
inline void PrintTo(const NamedTarget& target, std::ostream* out) {
    *out << target.name;
}

}  // namespace gemfall::fuzz

namespace gemfall::test {
namespace {

class FuzzCorpusTest : public testing::TestWithParam<fuzz::NamedTarget> {
protected:
    FuzzCorpusTest()
        : previousFolder_(CSVReader::GetDataFolder()), previousKeys_(ProfileKeys::Current()) {
        Log::SetConsoleLevel(Log::Level::Error);
    }
    ~FuzzCorpusTest() override {
        Log::SetConsoleLevel(Log::Level::Info);
        ProfileKeys::Use(previousKeys_);
        CSVReader::SetDataFolder(previousFolder_);
    }

private:
    std::filesystem::path previousFolder_;
    ProfileKeys previousKeys_;
};

// Every file of the target's corpus (the shipped files and each input a
// fuzzer found) through the target in the ordinary build: what once broke
// stays mended, with the sanitizers of the test build watching.
TEST_P(FuzzCorpusTest, EveryCorpusFileGoesThroughItsTarget) {
    const fuzz::NamedTarget& target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(GEMFALL_FUZZ_CORPUS) / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "each target has a seed corpus";
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest,
                         testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const testing::TestParamInfo<fuzz::NamedTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gemfall::test
