#pragma once

#include <iconv.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "EngineFixture.h"
#include "data/CSVReader.h"

namespace gemfall::test {

// The tables shipped in the source tree.
inline std::filesystem::path ShippedAssets() {
    return GEMFALL_ASSETS_DIR;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::path(testing::TempDir()) /
                ("gemfall-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "Table");
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` as `name` + ".csv" (name relative to the folder).
    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(path_ / (std::string(name) + ".csv"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(std::string_view name) const {
        std::ifstream in(path_ / (std::string(name) + ".csv"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The shipped tables, to be broken one at a time.
    void CopyShipped() const {
        std::filesystem::copy(ShippedAssets() / "Table", path_ / "Table",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
    }

private:
    std::filesystem::path path_;
};

inline std::string MarkedUtf8(std::string_view text) {
    return "\xEF\xBB\xBF" + std::string(text);
}

// The same text in the EUC-KR code page, as an older table editor saves it.
inline std::string ToEucKr(std::string_view utf8) {
    iconv_t converter = iconv_open("EUC-KR", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* write = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &write, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

// A headless engine whose reader reads from a temp folder; the previous data
// folder comes back afterwards.
class DataTest : public EngineTest {
protected:
    DataTest() : previous_(CSVReader::GetDataFolder()) { CSVReader::SetDataFolder(folder.path()); }
    ~DataTest() override { CSVReader::SetDataFolder(previous_); }

    TempFolder folder;

private:
    std::filesystem::path previous_;
};

}  // namespace gemfall::test
