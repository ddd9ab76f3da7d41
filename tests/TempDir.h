/*
 * Makes a folder under the test framework's temporary directory, deletes it with its contents on
 * destruction, and reads and writes whole files as raw bytes.
 */
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace gemfall::test {

// An empty folder of its own for one test, removed afterwards.
class TempDir {
public:
    explicit TempDir(std::string_view name = "dir") {
        // The process id separates test programs running side by side, the counter the folders
        // within one.
        static int counter = 0;
        path_ = std::filesystem::path(testing::TempDir()) /
                ("gemfall-" + std::string(name) + "-" + std::to_string(getpid()) + "-" +
                 std::to_string(counter++));
        // An earlier process with the same id may have left its folder behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw for file system errors, which in a
        // destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static std::string Read(const std::filesystem::path& file) {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path path_;
};

}  // namespace gemfall::test
