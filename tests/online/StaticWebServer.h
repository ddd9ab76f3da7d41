#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace gemfall::server::test {
class ChildProcess;
}

namespace gemfall::test {

// nginx serving a folder of the test's on a free loopback port, as the
// banners' files are hosted: started by the test in a folder of its own,
// stopped when the test ends. `available()` is false when nginx is not
// installed (the tests then skip, saying so).
class StaticWebServer {
public:
    StaticWebServer();
    ~StaticWebServer();
    StaticWebServer(const StaticWebServer&) = delete;
    StaticWebServer& operator=(const StaticWebServer&) = delete;

    bool available() const { return process_ != nullptr; }
    // The folder served at "/".
    const std::filesystem::path& root() const { return root_; }
    // "http://127.0.0.1:PORT/" + path.
    std::string url(const std::string& path) const;
    // Writes a file to serve.
    void Put(const std::string& path, const std::string& bytes) const;
    // Requests served so far for `path` (from nginx's access log).
    int Served(const std::string& path) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path root_;
    int port_ = 0;
    std::unique_ptr<server::test::ChildProcess> process_;
};

}  // namespace gemfall::test
