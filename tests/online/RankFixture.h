#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "online/RankDataManager.h"
#include "online/RankSettings.h"
#include "platform/core/GameObject.h"
#include "platform/store/Base64.h"

namespace gemfall::test {

// The ranking settings of the tests: the shipped game code and boards, and
// no server of their own (each test names its server).
inline void UseTestRankSettings() {
    RankSettings settings;
    settings.gameCode = "gemfall";
    settings.boardName = "season2";
    settings.boardNamePrev = "season1";
    settings.season = 2;
    settings.testServer = "http://127.0.0.1:9/";
    RankSettings::Use(settings);
}

// Runs frames of `engine` until `done` holds, for at most five seconds;
// then `after` more, so that a second callback would have come. Frames are
// a millisecond apart, since real transfers take real time.
template <class Done>
void RunUntil(Engine& engine, Done done, int after = 3) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done());
    for (int i = 0; i < after; ++i) {
        engine.RunFrame();
    }
}

// A ranking client talking to `serverUrl`, with short time-outs.
inline RankDataManager& MakeRankDataManager(const std::string& serverUrl) {
    auto& manager = GameObject::Create("RankDataManager").AddComponent<RankDataManager>();
    manager.ServerAddress = serverUrl;
    manager.httpOptions.connectTimeoutMs = 250;
    manager.httpOptions.totalTimeoutMs = 250;
    manager.httpOptions.maxAnswerBytes = 4096;
    return manager;
}

// The ranking client on the real engine, headless, against HTTP servers on
// loopback, with short time-outs.
class RankTest : public EngineTest {
public:
    static constexpr const char* kUserKey = "ABCDEFGHJKKR";

    static std::string Identity(const std::string& name, const std::string& key = kUserKey) {
        return key + Base64::Encode(name);
    }

protected:
    RankTest() { UseTestRankSettings(); }
    ~RankTest() override { RankSettings::Use({}); }

    static RankDataManager& MakeManager(const std::string& serverUrl) {
        return MakeRankDataManager(serverUrl);
    }

    template <class Done>
    void StepUntil(Done done, int after = 3) {
        RunUntil(engine(), done, after);
    }
};

}  // namespace gemfall::test
