#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "EngineFixture.h"
#include "fighter/PlayCharacter.h"
#include "match/LiveFighterIndex.h"
#include "platform/core/Transform.h"

namespace gemfall::test {
namespace {

class LiveFighterIndexTest : public EngineTest {
protected:
    PlayCharacter& Add(const glm::vec3& at) {
        GameObject& object = GameObject::Create("Fighter");
        object.transform().SetPosition(at);
        PlayCharacter& fighter = object.AddComponent<PlayCharacter>();
        live.emplace_back(&object);
        return fighter;
    }

    // What a walk of the list finds within `range` of `from` on the ground.
    std::vector<PlayCharacter*> Walk(const glm::vec3& from, float range) const {
        std::vector<PlayCharacter*> found;
        for (const ObjectRef<GameObject>& entry : live) {
            const GameObject* object = entry.Get();
            PlayCharacter* fighter = object ? object->GetComponent<PlayCharacter>() : nullptr;
            if (fighter == nullptr) {
                continue;
            }
            const glm::vec3 at = fighter->transform().position();
            if (std::hypot(at.x - from.x, at.z - from.z) <= range) {
                found.push_back(fighter);
            }
        }
        return found;
    }

    // The answer holds everyone the walk finds, in the list's order, each once.
    void ExpectCovers(const glm::vec3& from, float range) const {
        const std::span<PlayCharacter* const> answer = index.Near(live, from, range);
        std::size_t at = 0;
        for (PlayCharacter* fighter : Walk(from, range)) {
            while (at < answer.size() && answer[at] != fighter) {
                ++at;
            }
            ASSERT_LT(at, answer.size())
                << "missed a fighter within " << range << " of " << from.x << "," << from.z;
        }
        for (std::size_t i = 1; i < answer.size(); ++i) {
            ASSERT_LT(ListPlace(answer[i - 1]), ListPlace(answer[i])) << "out of the list's order";
        }
    }

    std::size_t ListPlace(const PlayCharacter* fighter) const {
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (live[i].Get() == &fighter->gameObject()) {
                return i;
            }
        }
        return live.size();
    }

    std::vector<ObjectRef<GameObject>> live;
    LiveFighterIndex index;
};

// Searches of every size from everywhere, over a crowd that moves, is
// reordered, loses fighters and gains one at no place: each answer holds
// what a walk of the list would, in its order.
TEST_F(LiveFighterIndexTest, AnswersHoldWhatAWalkOfTheListFindsInItsOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-90.0f, 90.0f);
    std::vector<PlayCharacter*> fighters;
    for (int i = 0; i < 120; ++i) {
        fighters.push_back(&Add({place(random), place(random) * 0.01f, place(random)}));
    }
    // Two on one spot and one on a cell's edge.
    fighters.push_back(&Add({16.0f, 0.0f, -8.0f}));
    fighters.push_back(&Add({16.0f, 0.0f, -8.0f}));
    const float ranges[] = {0.0f, 1.5f, 8.0f, 14.0f, 30.0f, 1000.0f};
    const auto searchEverywhere = [&] {
        for (int i = 0; i < 60; ++i) {
            const glm::vec3 from{place(random), 0.0f, place(random)};
            for (const float range : ranges) {
                ExpectCovers(from, range);
            }
        }
        ExpectCovers({8.0f, 0.0f, -8.0f}, 8.0f);
    };
    searchEverywhere();

    // Moves between searches, with the list as it was.
    for (int i = 0; i < 40; ++i) {
        fighters[static_cast<std::size_t>(i)]->transform().SetPosition(
            {place(random), 0.0f, place(random)});
    }
    searchEverywhere();
    // A fighter moved by its parent.
    GameObject& carrier = GameObject::Create("Carrier");
    fighters[50]->transform().SetParent(&carrier.transform());
    index.Near(live, {}, 1.0f);
    carrier.transform().SetPosition({200.0f, 0.0f, 200.0f});
    ExpectCovers(fighters[50]->transform().position(), 0.5f);

    // Reordered, thinned out and with one at no place at all.
    std::shuffle(live.begin(), live.end(), random);
    Object::DestroyImmediate(fighters[3]->gameObject());
    Object::Destroy(fighters[4]->gameObject());
    Step();
    live.resize(100);
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    PlayCharacter& lost = Add({nowhere, 0.0f, 0.0f});
    searchEverywhere();
    const std::span<PlayCharacter* const> far = index.Near(live, {500.0f, 0.0f, 500.0f}, 1.0f);
    EXPECT_NE(std::find(far.begin(), far.end(), &lost), far.end())
        << "a fighter at no place is left to the caller to measure";
    const auto standing = std::count_if(live.begin(), live.end(),
                                        [](const ObjectRef<GameObject>& e) { return e.Get(); });
    EXPECT_EQ(static_cast<std::ptrdiff_t>(index.All(live).size()), standing)
        << "destroyed fighters are no answer";
}

}  // namespace
}  // namespace gemfall::test
