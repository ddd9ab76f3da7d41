#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "EngineFixture.h"
#include "MainScene.h"
#include "ai/AICharacterPlayer.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayManager.h"
#include "match/GamePlayView.h"
#include "platform/core/GameObject.h"

namespace gemfall::test {
namespace {

// Every respawn offer watched; nothing else answered.
struct WatchingView final : GamePlayView {
    void OpenRespawnOffer(int, int, std::function<void(int)> answer) override { answer(1); }
};

// The first step of the shipped stage 1 with its own bots and brains, the
// player's fighter standing as a new player's might: it hurts nobody and
// never falls, so that it is the prey of every bot for the whole sample.
class PlayerHuntersMatchTest : public EngineTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Game time watched, from FIGHT! on.
    static constexpr int kFrames = 60 * 60;

    explicit PlayerHuntersMatchTest(unsigned seed = GetParam()) : EngineTest(Seeded(seed)) {
        LoadIntoLobby(engine());
        match_ = GamePlayManager::instance();
        match_->view = &view_;
        match_->StartPlay(1, 1);
        for (int i = 0; i < 300 && match_->GetCurrentState() != GamePlayState::play; ++i) {
            Step();
        }
    }

    // The most bots going for the player's fighter in one frame; with
    // `limit` set, it replaces the brains' own.
    int MostHuntersAtOnce(std::optional<int> limit) {
        PlayCharacter& player = *match_->GetMyCharacter();
        int most = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            player.currentDamage = 0.0f;
            player.currentHP = 1e6f;
            Step();
            int hunters = 0;
            for (const ObjectRef<GameObject>& entry : match_->GetCharacterListLive()) {
                PlayCharacter* bot = entry ? entry->GetComponent<PlayCharacter>() : nullptr;
                AICharacter* brain = bot != nullptr ? bot->AICharacterIns.Get() : nullptr;
                auto* hunter = dynamic_cast<AICharacterPlayer*>(brain);
                if (hunter == nullptr) {
                    continue;
                }
                if (limit) {
                    hunter->PlayerHuntersMax = *limit;
                }
                hunters += hunter->IsGoingFor(player) ? 1 : 0;
            }
            most = std::max(most, hunters);
        }
        return most;
    }

    static EngineOptions Seeded(unsigned seed) {
        EngineOptions options = MakeOptions();
        options.seed = seed;
        return options;
    }

    GamePlayManager* match_ = nullptr;
    WatchingView view_;
};

// A match whose field, left to itself, piles onto the player's fighter.
class UnlimitedHuntersMatchTest : public PlayerHuntersMatchTest {
protected:
    UnlimitedHuntersMatchTest() : PlayerHuntersMatchTest(1) {}
};

TEST_P(PlayerHuntersMatchTest, OnTheFirstStageAtMostTwoBotsGoForThePlayerAtATime) {
    ASSERT_EQ(match_->GetCurrentState(), GamePlayState::play);
    const int most = MostHuntersAtOnce(std::nullopt);
    EXPECT_LE(most, 2) << "two at a time, and no more";
    EXPECT_GE(most, 1) << "the player was hunted at all";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerHuntersMatchTest, ::testing::Values(1u, 7u, 12345u));

TEST_F(UnlimitedHuntersMatchTest, WithoutTheLimitTheWholeFieldGoesForTheSamePrey) {
    ASSERT_EQ(match_->GetCurrentState(), GamePlayState::play);
    EXPECT_GT(MostHuntersAtOnce(0), 2);
}

}  // namespace
}  // namespace gemfall::test
