/*
 * Plays one stage a set number of times without a person at the controls and prints the outcome as
 * a table or as JSON. Run starts each match and then waits frame by frame for matchDone_, while
 * the match calls back into this object as its view. Update opens a step record when play begins
 * and EndStep fills it in, whether the step was won, lost or ran out of time. Between steps
 * WalkTheTown leads the fighter through the town. The callbacks write to the last entry of
 * records, so Run adds that entry before the match starts.
 */
#include "content/MatchSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/geometric.hpp>
#include <iostream>

#include "core/GameManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/SkillManager.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace gemfall {

namespace {

// Close enough to a town stand to have touched it.
constexpr float kReach = 0.8f;
// Seconds the autopilot walks toward one stand before it gives up on it.
constexpr float kWalkLimit = 15.0f;

// The steady clock's zero point is arbitrary, so only the difference between two readings means
// anything. It does not jump when the system time is changed.
double WallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One decimal place, so 12.34 becomes "12.3".
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

// `show` has to return a std::string, since the separator in front of it is a plain character
// pointer. Places 1, 1 and 4 with "," give "1,1,4"; an empty list gives an empty string.
template <class T, class Show>
std::string Joined(const std::vector<T>& items, Show show, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i > 0 ? separator : "") + show(items[i]);
    }
    return out;
}

// Takes a copy, so sorting leaves the caller's order alone. 4, 9, 5 gives 5; 4, 5, 9, 12 gives 7,
// the mean of the middle two; an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) * 0.5;
}

// Searches depth first and tests a node before its children, so the first match in child order
// wins. Returns null when nothing carries the tag.
GameObject* FindTagged(Transform& root, const char* tag) {
    if (root.gameObject().CompareTag(tag)) {
        return &root.gameObject();
    }
    for (int i = 0; i < root.childCount(); ++i) {
        if (GameObject* found = FindTagged(root.GetChild(i), tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void MatchSimulator::Start() {
    StartRoutine(Run());
}

Routine MatchSimulator::Run() {
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr || !match->CharacterMy) {
        Log::Error("No match in the main scene; nothing to simulate");
        Application::Quit();
        co_return;
    }
    // From here on the match's screen calls arrive at this object, which answers them in place of
    // the interface.
    match->view = this;
    wallStart_ = WallSeconds();
    for (int m = 0; m < matches; ++m) {
        // Must come before BeginMatch, because the skill and step callbacks write into
        // records.back(). A match that fails to start keeps its entry, without steps.
        records.emplace_back();
        BeginMatch();
        while (!matchDone_) {
            co_await NextFrame();
        }
        if (GamePlayManager* current = GamePlayManager::instance()) {
            current->ExitPlay();
        }
        // Gives the match a frame after leaving play before the next one begins.
        co_await NextFrame();
    }
    const double wall = WallSeconds() - wallStart_;
    std::cout << Report() << std::flush;
    // The wall-clock time goes to the error stream, so the report on standard output does not
    // carry a figure that differs from run to run.
    std::fprintf(stderr, "Simulated %d matches in %.2f s of wall-clock time\n", matches, wall);
    Application::Quit();
}

// Clears the flags left by the previous match before starting the stage; with matchDone_ still
// set, Update would do nothing and Run would not wait. If the stage cannot start, matchDone_ is
// set again so that Run moves on.
void MatchSimulator::BeginMatch() {
    matchDone_ = false;
    stepRunning_ = false;
    inTown_ = false;
    GameManager::instance()->GamePlayStart(stageNo);
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr || match->GetCurrentState() == GamePlayState::gameend) {
        Log::Error("Stage ", stageNo, " could not be started");
        matchDone_ = true;
        return;
    }
    if (PlayCharacter* player = match->GetMyCharacter()) {
        WireThePlayer(*player);
    }
}

void MatchSimulator::WireThePlayer(PlayCharacter& player) {
    // The attachAutopilot callback is tested for being set before it is called. Autopilot 0
    // attaches nothing and gives no warning; a failed attachment only warns, and the match goes
    // on.
    if (autopilot > 0 && (!attachAutopilot || !attachAutopilot(player, autopilot))) {
        Log::Warning("No autopilot brain ", autopilot, "; the player's fighter stands");
    }
    // Offers are taken at once, the first skill of each.
    player.hud.IsShowSelectSkill = [] { return false; };
    player.hud.ShowSelectSkills = [this](const std::vector<SkillType>& offer) {
        if (offer.empty()) {
            return;
        }
        // Noted before the choice is handed over, so the list keeps the order of the offers even
        // if selecting brings up another one at once.
        records.back().skills.push_back(offer.front());
        if (GamePlayManager* match = GamePlayManager::instance()) {
            match->SelectMySkill(offer.front());
        }
    };
}

void MatchSimulator::Update() {
    const GamePlayManager* match =
        GamePlayManager::IsInstance() ? GamePlayManager::instance() : nullptr;
    if (match == nullptr || matchDone_) {
        return;
    }
    // The flag limits this to the first frame on which play is seen, so a step gets one record.
    // The kill count at that moment is the baseline for EndStep: 5 now and 8 at the end make 3
    // kills for the step.
    if (!stepRunning_ && match->GetCurrentState() == GamePlayState::play) {
        stepRunning_ = true;
        inTown_ = false;
        stepStart_ = Time::time();
        killsAtStepStart_ = match->myKillCount;
        StepRecord record;
        record.step = match->currentStageStep;
        records.back().steps.push_back(record);
    }
    if (stepRunning_ && Time::time() - stepStart_ > kStepTimeLimit) {
        Log::Warning("Step ", match->currentStageStep, " of stage ", stageNo,
                     " ran out of time; counted as lost");
        // Those still standing share the place: 10 players with 7 dead gives place 3. matchDone_
        // is set here directly, as no result screen has been opened to do it.
        EndStep(match->gameInfo.totalPlayerCount - match->dieCharacterCount, true);
        matchDone_ = true;
    }
}

// Completes the open record once. With no step running it returns at once, so a result that
// arrives after a timeout does not overwrite the place already noted.
void MatchSimulator::EndStep(int place, bool timedOut) {
    if (!stepRunning_ || records.empty() || records.back().steps.empty()) {
        return;
    }
    const GamePlayManager* match = GamePlayManager::instance();
    StepRecord& record = records.back().steps.back();
    record.place = place;
    record.kills = match != nullptr ? match->myKillCount - killsAtStepStart_ : 0;
    record.seconds = static_cast<float>(Time::time() - stepStart_);
    record.timedOut = timedOut;
    stepRunning_ = false;
}

void MatchSimulator::OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) {
    (void)type;
    (void)amount;
    // Answers within the call, whatever the type and amount, so the match is not left waiting for
    // a pop-up.
    answer(1);
}

void MatchSimulator::OpenRewardAdOffer(int type, std::function<void(int)> answer) {
    (void)type;
    answer(1);
}

void MatchSimulator::OpenNextStep(int step, int stepCount) {
    (void)step;
    (void)stepCount;
    // Reaching the next step counts as first place in the one just finished.
    EndStep(1, false);
    inTown_ = true;
    // The walk lasts many frames, so it runs as a routine and this callback returns to the match
    // straight away.
    StartRoutine(WalkTheTown());
}

Routine MatchSimulator::WalkTheTown() {
    co_await WaitSeconds(1.0f);
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr) {
        co_return;
    }
    match->RunNextStep();
    co_await WaitSeconds(0.6f);
    // Looked up only after RunNextStep and the short wait, so that the current stage is the town
    // and no longer the step just fought.
    const StageList* stages = StageList::instance();
    StageInfo* town = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    PlayCharacter* player = match->GetMyCharacter();
    if (town != nullptr && player != nullptr) {
        const StageTown* stands = town->gameObject().GetComponent<StageTown>();
        std::vector<GameObject*> route;
        // Without a StageTown the route holds just the gate. Entries may be null, and the loop
        // below skips those.
        if (stands != nullptr) {
            route.push_back(stands->healer.Get());
            route.push_back(stands->abilityHelper.Get());
        }
        route.push_back(FindTagged(town->transform(), "TownGate"));
        for (GameObject* stand : route) {
            if (stand == nullptr) {
                continue;
            }
            const double start = Time::time();
            // The limit applies to each stand separately, so a blocked path costs at most 15
            // seconds before the next stand is tried.
            while (Time::time() - start < kWalkLimit) {
                glm::vec3 to = stand->transform().position() - player->transform().position();
                // Height is ignored: a stand whose origin lies 2 units higher but 0.5 away along
                // the ground counts as reached.
                to.y = 0.0f;
                if (glm::length(to) < kReach) {
                    break;
                }
                // The order is renewed each frame with the stand's present position, until the
                // fighter is near enough or time is up.
                player->OnMoveTarget(stand->transform().position(), false);
                co_await NextFrame();
            }
            player->OnStand();
        }
    }
    // The gate's own trigger may have started the step already; a second
    // call is ignored.
    match->EnterNextStep();
}

void MatchSimulator::OpenResult(const GameResultInfo& result) {
    // The last step takes its place from the final rank, so a run lost in its third step may read
    // "1,1,4". Only rank 1 counts as cleared.
    EndStep(result.rank, false);
    if (!records.empty()) {
        records.back().cleared = result.rank == 1;
    }
    matchDone_ = true;
}

// Builds the whole text from records without changing them. The median is taken over the steps of
// all matches together, timed-out ones included, and not over one figure per match.
std::string MatchSimulator::Report() const {
    int clears = 0;
    std::vector<double> stepSeconds;
    for (const MatchRecord& record : records) {
        clears += record.cleared ? 1 : 0;
        for (const StepRecord& step : record.steps) {
            stepSeconds.push_back(step.seconds);
        }
    }
    const auto place = [](const StepRecord& s) { return std::to_string(s.place); };
    const auto seconds = [](const StepRecord& s) { return Fixed(s.seconds); };
    const auto skill = [](SkillType s) { return std::string(SkillManager::GetSkillName(s)); };
    const auto kills = [](const MatchRecord& record) {
        int total = 0;
        for (const StepRecord& step : record.steps) {
            total += step.kills;
        }
        return total;
    };
    std::string out;
    if (json) {
        out += "{\"stage\":" + std::to_string(stageNo) + ",\"seed\":" + std::to_string(seed) +
               ",\"autopilot\":" + std::to_string(autopilot) + ",\"matches\":[";
        for (std::size_t i = 0; i < records.size(); ++i) {
            const MatchRecord& record = records[i];
            out += std::string(i > 0 ? "," : "") +
                   "{\"cleared\":" + (record.cleared ? "true" : "false") + ",\"places\":[" +
                   Joined(record.steps, place, ",") +
                   "],\"kills\":" + std::to_string(kills(record)) + ",\"stepSeconds\":[" +
                   Joined(record.steps, seconds, ",") + "],\"skills\":[" +
                   Joined(
                       record.skills, [&](SkillType s) { return "\"" + skill(s) + "\""; }, ",") +
                   "]}";
        }
        out += "],\"clears\":" + std::to_string(clears) +
               ",\"medianStepSeconds\":" + Fixed(Median(stepSeconds)) + "}\n";
        return out;
    }
    out += "Stage " + std::to_string(stageNo) + ", " + std::to_string(records.size()) +
           " matches, seed " + std::to_string(seed) + ", autopilot " + std::to_string(autopilot) +
           "\n";
    char line[512];
    // The widths are minimums: a longer list pushes the later columns to the right. The rows below
    // repeat these widths, so change both together.
    std::snprintf(line, sizeof(line), "%-6s %-8s %-14s %-6s %-24s %s\n", "match", "cleared",
                  "places", "kills", "step seconds", "skills");
    out += line;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MatchRecord& record = records[i];
        std::snprintf(line, sizeof(line), "%-6zu %-8s %-14s %-6d %-24s %s\n", i + 1,
                      record.cleared ? "yes" : "no", Joined(record.steps, place, ",").c_str(),
                      kills(record), Joined(record.steps, seconds, ",").c_str(),
                      Joined(record.skills, skill, ",").c_str());
        out += line;
    }
    out += "Clears: " + std::to_string(clears) + " of " + std::to_string(records.size()) +
           "; median step " + Fixed(Median(stepSeconds)) + " s\n";
    return out;
}

}  // namespace gemfall
