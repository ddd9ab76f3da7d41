#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace gemfall::server::test {

enum class StoreKind { sqlite, redis };

// A real gemfall-server on a free loopback port, on the store of the test's
// parameter, in a temporary folder of its own; for Redis a redis-server of
// its own too, keeping an append-only file and no snapshots.
class RankServerFixture : public ::testing::TestWithParam<StoreKind> {
public:
    using Fields = std::multimap<std::string, std::string>;

protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)starts the server on the same store, with the limit given.
    void StartServer(int requestsPerWindow = 1000);
    // SIGTERM; the exit code.
    int StopServer();
    void StartRedis();
    int StopRedis();
    // Runs the server's command line to its end on the test's store.
    int RunServer(const std::vector<std::string>& arguments);

    // POSTs the form over the keep-alive connection; the answer's body, or
    // "transport failure".
    std::string Post(const std::string& path, const Fields& fields);
    httplib::Result PostRaw(const std::string& path, const std::string& body);

    // A valid user key made from a number, and an identity with its name.
    static std::string Key(int number);
    static std::string Identity(const std::string& key, const std::string& name);

    // Registers the key and answers its secret.
    std::string Register(const std::string& key);
    std::string SendScore(const std::string& identity, const std::string& secret, long long score,
                          const std::string& board = "season2");
    std::string MyRank(const std::string& key, const std::string& board = "season2");
    std::string Page(int page, const std::string& board = "season2");

    std::filesystem::path folder_;
    int port_ = 0;
    int redisPort_ = 0;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> redis_;
    std::unique_ptr<httplib::Client> client_;

private:
    std::vector<std::string> StoreArguments() const;
};

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);
void PrintTo(StoreKind kind, std::ostream* out);

}  // namespace gemfall::server::test
