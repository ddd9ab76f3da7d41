/*
 * Gives each test a real server process, a store and an HTTP client, and hides the request forms
 * behind short helpers. SetUp makes a temporary folder, starts Redis where the parameter asks for
 * it, then starts the server and its client through StartServer; TearDown takes them down in the
 * reverse order. The folder and both ports stay the same for the whole test, so a server or Redis
 * stopped and started again finds its old data at its old address. Register, SendScore, MyRank and
 * Page send their forms through Post, so they need a running client_.
 */
#include "RankServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/store/Base64.h"

namespace gemfall::server::test {

namespace {

// Null when neither path exists. SetUp skips the Redis tests then, so StartRedis can build a
// std::string from the result.
const char* RedisServerProgram() {
    for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"}) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return nullptr;
}

// True once Redis answers a command on its data: it takes connections while
// it still loads its append-only file, and refuses commands until then.
bool WaitForRedisData(int port) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        char reply[64] = {};
        // EXISTS is answered with an integer, such as ":0", while an error reply starts with '-',
        // so the first byte alone decides.
        constexpr std::string_view kExists = "*2\r\n$6\r\nEXISTS\r\n$1\r\nx\r\n";
        const bool ready =
            connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            write(client, kExists.data(), kExists.size()) == static_cast<ssize_t>(kExists.size()) &&
            read(client, reply, sizeof(reply) - 1) > 0 && reply[0] == ':';
        close(client);
        if (ready) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::sqlite ? "Sqlite" : "Redis";
}

void PrintTo(StoreKind kind, std::ostream* out) {
    *out << (kind == StoreKind::sqlite ? "sqlite" : "redis");
}

void RankServerFixture::SetUp() {
    if (GetParam() == StoreKind::redis && !RedisServerProgram()) {
        GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gemfall-server-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a mutable string, which then
    // holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    if (GetParam() == StoreKind::redis) {
        // Redis has to be up first: the server gets redisPort_ on its command line, and port_ is
        // looked for once Redis holds its own.
        redisPort_ = FindFreePort();
        StartRedis();
    }
    port_ = FindFreePort();
    StartServer();
}

void RankServerFixture::TearDown() {
    client_.reset();
    server_.reset();
    redis_.reset();
    // A failed test keeps its folder with the logs and the store. folder_ is still empty after a
    // skip, as TearDown runs then too.
    if (!folder_.empty() && !HasFailure()) {
        std::filesystem::remove_all(folder_);
    }
}

void RankServerFixture::StartRedis() {
    // The append-only file lies in folder_, so a second StartRedis loads what the first one wrote.
    // With appendfsync set to always, a write is synced to disk before it is answered.
    redis_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{RedisServerProgram(), "--port", std::to_string(redisPort_),
                                 "--bind", "127.0.0.1", "--dir", folder_.string(), "--save", "",
                                 "--appendonly", "yes", "--appendfsync", "always"},
        folder_ / "redis.log");
    ASSERT_TRUE(WaitForRedisData(redisPort_)) << "redis-server did not start";
}

int RankServerFixture::StopRedis() {
    redis_->Signal(SIGTERM);
    const int code = redis_->Wait();
    redis_.reset();
    return code;
}

std::vector<std::string> RankServerFixture::StoreArguments() const {
    if (GetParam() == StoreKind::sqlite) {
        return {"--db", (folder_ / "ranking.sqlite").string()};
    }
    return {"--redis", "127.0.0.1:" + std::to_string(redisPort_)};
}

// StopServer has to come before a second call: the new process starts before the assignment drops
// the old one, and both would want port_.
void RankServerFixture::StartServer(int requestsPerWindow) {
    const std::filesystem::path config = folder_ / "config.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server reads it. The tests count on these numbers, such as three rows a page.
    std::ofstream(config)
        << R"({"games": {"gemfall": {"seasons": [)"
        << R"({"number": 1, "board": "season1"}, {"number": 2, "board": "season2"}],)"
        << R"("currentSeason": 2}}, "pageSize": 3, "threads": 4,)"
        << R"("limits": {"maxBodyBytes": 1024, "maxFieldBytes": 128,)"
        << R"("requestsPerWindow": )" << requestsPerWindow << R"(, "windowSeconds": 600}})";
    std::vector<std::string> arguments{GEMFALL_SERVER_EXECUTABLE, "--port", std::to_string(port_),
                                       "--config", config.string()};
    for (const std::string& argument : StoreArguments()) {
        arguments.push_back(argument);
    }
    server_ = std::make_unique<ChildProcess>(arguments, folder_ / "server.log");
    ASSERT_TRUE(WaitForPort(port_)) << "gemfall-server did not start";
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_keep_alive(true);
    // Headers and body go out in two writes: without this each request
    // waits for the peer's delayed acknowledgement.
    client_->set_tcp_nodelay(true);
}

int RankServerFixture::StopServer() {
    client_.reset();
    server_->Signal(SIGTERM);
    const int code = server_->Wait();
    server_.reset();
    return code;
}

// Uses the config.json that the last StartServer wrote, so one must have run before.
int RankServerFixture::RunServer(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{GEMFALL_SERVER_EXECUTABLE, "--config",
                                     (folder_ / "config.json").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    for (const std::string& argument : StoreArguments()) {
        command.push_back(argument);
    }
    return ChildProcess(command, folder_ / "command.log").Wait();
}

std::string RankServerFixture::Post(const std::string& path, const Fields& fields) {
    // Both types are multimaps, so a field given twice is sent twice.
    const httplib::Params params(fields.begin(), fields.end());
    const httplib::Result result = client_->Post("/" + path, params);
    return result ? result->body : "transport failure";
}

httplib::Result RankServerFixture::PostRaw(const std::string& path, const std::string& body) {
    return client_->Post("/" + path, body, "application/x-www-form-urlencoded");
}

// Writes the number in base 34 over ten places, with A as zero, then adds the country: 0 gives
// AAAAAAAAAAKR, 1 gives AAAAAAAAABKR and 34 gives AAAAAAAABAKR. The alphabet has neither the
// letter O nor the digit 0.
std::string RankServerFixture::Key(int number) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";
    std::string key(10, 'A');
    for (int i = 9; i >= 0 && number > 0; --i, number /= 34) {
        key[static_cast<std::size_t>(i)] = kAlphabet[number % 34];
    }
    return key + "KR";
}

std::string RankServerFixture::Identity(const std::string& key, const std::string& name) {
    return key + Base64::Encode(name);
}

// Empty for any other answer: "2" for a key registered before, "4" past the request limit, or a
// transport failure.
std::string RankServerFixture::Register(const std::string& key) {
    const std::string answer = Post("checkUserKey", {{"gameCode", "gemfall"}, {"userKey", key}});
    return answer.starts_with("1&") ? answer.substr(2) : std::string();
}

std::string RankServerFixture::SendScore(const std::string& identity, const std::string& secret,
                                         long long score, const std::string& board) {
    return Post("sendscore", {{"gameCode", "gemfall"},
                              {"boardName", board},
                              {"userID", identity},
                              {"score", std::to_string(score)},
                              {"secret", secret}});
}

std::string RankServerFixture::MyRank(const std::string& key, const std::string& board) {
    return Post("getmyrank", {{"gameCode", "gemfall"}, {"boardName", board}, {"userID", key}});
}

std::string RankServerFixture::Page(int page, const std::string& board) {
    return Post("getrankpage", {{"gameCode", "gemfall"},
                                {"boardName", board},
                                {"userID", Identity(Key(0), "me")},
                                {"page", std::to_string(page)}});
}

}  // namespace gemfall::server::test
