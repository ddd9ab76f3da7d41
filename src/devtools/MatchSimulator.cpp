/*
 * Plays whole matches with nobody at the controls, answers each offer by itself and prints what
 * happened. Run goes from match to match and sleeps until matchDone_ is set. Meanwhile Update
 * watches the match state to open a step, time it and cut it off, and the calls the match makes on
 * its view close steps and end the match. All of them write to the last entry of records, so an
 * entry has to exist before a match begins. At the end Report, or careerPlayer in a career, turns
 * the totals into text.
 */
#include "devtools/MatchSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/geometric.hpp>
#include <iostream>

#include "ai/AICharacterPlayer.h"
#include "content/BrainBuilder.h"
#include "controls/PlayController.h"
#include "data/TableManager.h"
#include "fighter/PlayCharacter.h"
#include "fighter/SkillManager.h"
#include "match/GamePlayConfig.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "match/StageTown.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"

namespace gemfall {

namespace {

// Close enough to a town stand to have touched it.
constexpr float kReach = 0.8f;
// Seconds the autopilot walks toward one stand before it gives up on it.
constexpr float kWalkLimit = 15.0f;

// Only the difference between two calls means anything. A steady clock keeps that difference right
// when the system time is changed during a run.
double WallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One decimal place, so 12.34 becomes "12.3". Both the JSON and the plain report use it.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}

// The separator goes before each item but the first, so 1 and 3 with "," give "1,3" and an empty
// list gives an empty string. Show has to return a std::string, or the + would not join text.
template <class T, class Show>
std::string Joined(const std::vector<T>& items, Show show, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i > 0 ? separator : "") + show(items[i]);
    }
    return out;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 30, 10, 20, 40 gives 25. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) * 0.5;
}

// Null both when the object is gone and when it carries no fighter, so callers need a single
// check.
PlayCharacter* FighterOf(const ObjectRef<GameObject>& entry) {
    GameObject* object = entry.Get();
    return object != nullptr ? object->GetComponent<PlayCharacter>() : nullptr;
}

// Position of a decision name among Stand, Move, Attack, RunAway; -1 before
// the first decision.
int DecisionOf(const std::string& name) {
    // The position here is the index into DecisionSeconds, and the last lines of Report print the
    // shares under the same names in this order. Change them together.
    static constexpr std::array<const char*, MatchSimulator::kDecisions> kNames = {
        "Stand", "Move", "Attack", "RunAway"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Searches depth first, the root included, and returns the first match, or null when no object
// below carries the tag.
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

// Runs across frames as one routine for all matches. A missing match or fighter ends the program
// before anything is recorded.
Routine MatchSimulator::Run() {
    // The game loads over several frames, and the match is not looked up until that is over.
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr || !match->CharacterMy) {
        Log::Error("No match in the main scene; nothing to simulate");
        Application::Quit();
        co_return;
    }
    // From here on the match brings its offers, step changes and results to this object instead of
    // a screen, and each death to CountDeath.
    match->view = this;
    match->onCharacterDie = [this](PlayCharacter& victim, int enemyIndex) {
        CountDeath(victim, enemyIndex);
    };
    wallStart_ = WallSeconds();
    // A failed match ends the series, but the report below is still printed with what was gathered
    // up to then.
    for (int m = 0; m < matches && !failed_; ++m) {
        if (career) {
            PrepareCareerMatch();
        }
        // Has to come before BeginMatch: the skill offers, deaths and steps of the match all go to
        // records.back().
        records.emplace_back();
        BeginMatch();
        while (!matchDone_) {
            co_await NextFrame();
        }
        if (career) {
            EndCareerMatch();
        }
        // Looked up again rather than kept from above, since many frames have passed. The match is
        // left before the next one begins.
        if (GamePlayManager* current = GamePlayManager::instance()) {
            current->ExitPlay();
        }
        co_await NextFrame();
    }
    const double wall = WallSeconds() - wallStart_;
    const UserDataManager* profile = UserDataManager::Registered();
    // The report goes to standard output and the wall-clock time to standard error, so a figure
    // that differs from run to run stays out of the report.
    std::cout << (career ? careerPlayer.Report(json, seed, autopilot, respawn,
                                               profile != nullptr ? profile->GetGold() : 0,
                                               profile != nullptr ? profile->GetGrade() : 0)
                         : Report())
              << std::flush;
    // Exit code 1 lets a calling script tell a broken run from a finished one.
    if (failed_) {
        std::fprintf(stderr, "gemfall: stage %d could not be played to its end; see above\n",
                     stageNo);
        Application::Quit(1);
        co_return;
    }
    std::fprintf(stderr, "Simulated %d matches in %.2f s of wall-clock time\n", matches, wall);
    Application::Quit();
}

// Clears the state of the previous match, starts the stage and wires the player's fighter. The
// flags are cleared first, so a MatchCannotStart that arrives during GamePlayStart is not wiped
// out.
void MatchSimulator::BeginMatch() {
    matchDone_ = false;
    stepRunning_ = false;
    inTown_ = false;
    GameManager::instance()->GamePlayStart(stageNo);
    GamePlayManager* match = GamePlayManager::instance();
    // A match already at its end right after the start counts as failed. matchDone_ is set too, so
    // that Run does not wait for a result.
    if (match == nullptr || match->GetCurrentState() == GamePlayState::gameend) {
        failed_ = true;
        matchDone_ = true;
        return;
    }
    if (PlayCharacter* player = match->GetMyCharacter()) {
        WireThePlayer(*player);
    }
}

// The order matters: the profile is spent from first, and the next stage is then chosen from what
// it has become. Without a profile stageNo stays as it was.
void MatchSimulator::PrepareCareerMatch() {
    UserDataManager* profile = UserDataManager::Registered();
    if (profile == nullptr) {
        return;
    }
    const TableManager& tables = TableManager::instance();
    CareerPlayer::SpendBetweenMatches(*profile, tables);
    stageNo = CareerPlayer::NextStage(*profile, tables);
    careerPlayer.Arrive(stageNo, *profile);
}

// Boils the record of the match just played down to the step lengths and two counts for
// careerPlayer. It reads records.back(), so it has to run before the next entry is added.
void MatchSimulator::EndCareerMatch() {
    const MatchRecord& record = records.back();
    std::vector<double> seconds;
    int timedOut = 0;
    int pastLastShrink = 0;
    for (const StepRecord& step : record.steps) {
        seconds.push_back(step.seconds);
        timedOut += step.timedOut ? 1 : 0;
        pastLastShrink += step.pastLastShrink ? 1 : 0;
    }
    careerPlayer.Played(stageNo, record.cleared, seconds, timedOut, pastLastShrink);
}

// Called at the start of each match to replace human input: a brain moves the fighter and a
// callback picks the skills.
void MatchSimulator::WireThePlayer(PlayCharacter& player) {
    // An autopilot of 0 means none was asked for, so the warning appears only when a requested
    // brain could not be attached.
    if (autopilot > 0 && !BrainBuilder::AttachBrain(player, autopilot)) {
        Log::Warning("No autopilot brain ", autopilot, "; the player's fighter stands");
    }
    // Nobody holds the stick: left on, the controller would stand the
    // fighter every frame and undo each steer of the autopilot.
    if (PlayController* controls = PlayController::Find()) {
        controls->SetEnabled(false);
    }
    // Offers are taken at once, the first skill of each.
    player.hud.IsShowSelectSkill = [] { return false; };
    // Each choice is noted in the record before it is passed on, so the skills are listed in the
    // order taken. An empty offer is ignored, as front() needs at least one element.
    player.hud.ShowSelectSkills = [this](const std::vector<SkillType>& offer) {
        if (offer.empty()) {
            return;
        }
        records.back().skills.push_back(offer.front());
        if (GamePlayManager* match = GamePlayManager::instance()) {
            match->SelectMySkill(offer.front());
        }
    };
}

// Follows the match by its state each frame. The checks run in order: open a step, note its end,
// count decisions, then apply the time limit. A step opened in this frame therefore has its record
// before anything is added to it.
void MatchSimulator::Update() {
    const GamePlayManager* match = GamePlayManager::Registered();
    if (match == nullptr || matchDone_) {
        return;
    }
    // The first frame seen in the play state opens a step. stepRunning_ then blocks this branch
    // until EndStep clears it.
    if (!stepRunning_ && match->GetCurrentState() == GamePlayState::play) {
        stepRunning_ = true;
        inTown_ = false;
        stepStart_ = Time::time();
        // A negative value means the end has not been noted yet.
        stepEnd_ = -1.0;
        // The match's counter is not read as the step's own; EndStep subtracts this start value.
        // With 5 kills here and 8 at the end, the step gets 3.
        killsAtStepStart_ = match->myKillCount;
        const PlayCharacter* player = match->GetMyCharacter();
        playerGemsAtStepStart_ = player != nullptr ? player->GetCurrentGemItemCount() : 0;
        StepRecord record;
        record.step = match->currentStageStep;
        records.back().steps.push_back(record);
    }
    // The step's length is taken as soon as play stops, though EndStep may come only when the next
    // step or the result opens. The wait in between is not counted.
    if (stepRunning_ && stepEnd_ < 0.0 && match->GetCurrentState() != GamePlayState::play) {
        NoteStepEnd();
    }
    if (stepRunning_) {
        CountDecisions();
    }
    // The limit runs until EndStep, so it also catches a step that has left play but whose result
    // never opens. Without it Run could wait forever.
    if (stepRunning_ && Time::time() - stepStart_ > kStepTimeLimit) {
        Log::Warning("Step ", match->currentStageStep, " of stage ", stageNo,
                     " ran out of time; counted as lost");
        // The place is the number of fighters not yet dead: of 10 with 6 dead, the player is put
        // down as 4th.
        EndStep(match->gameInfo.totalPlayerCount - match->dieCharacterCount, true);
        matchDone_ = true;
    }
}

// Fills in the open step's record and adds its gems to the match. A call with no step running does
// nothing, so a step cannot be closed twice or its gems counted twice.
void MatchSimulator::EndStep(int place, bool timedOut) {
    if (!stepRunning_ || records.empty() || records.back().steps.empty()) {
        return;
    }
    const GamePlayManager* match = GamePlayManager::instance();
    // The match may call in before Update has seen the state change; the end is then noted now.
    if (stepEnd_ < 0.0) {
        NoteStepEnd();
    }
    StepRecord& record = records.back().steps.back();
    record.place = place;
    record.kills = match != nullptr ? match->myKillCount - killsAtStepStart_ : 0;
    record.seconds = static_cast<float>(stepEnd_ - stepStart_);
    record.timedOut = timedOut;
    record.pastLastShrink = stepPastLastShrink_;
    stepRunning_ = false;
    if (match == nullptr) {
        return;
    }
    // Whoever is still standing brings its gems in now; the dead did so as
    // they fell.
    MatchRecord& current = records.back();
    const PlayCharacter* player = match->GetMyCharacter();
    // The player is left out here because its gems are worked out below in another way, and NPCs
    // are left out altogether.
    for (const ObjectRef<GameObject>& entry : match->GetCharacterListLive()) {
        const PlayCharacter* fighter = FighterOf(entry);
        if (fighter != nullptr && fighter != player && fighter->GetTeamSide() != PlayerID::npc) {
            current.gems += GemsTaken(*fighter);
        }
    }
    if (player != nullptr) {
        // The player's gems are measured against its count at the start of this step, not against
        // the configured starting amount, so gems held from earlier steps are not added again: 40
        // at the start and 55 now gives 15.
        const int gems = player->GetCurrentGemItemCount() - playerGemsAtStepStart_;
        current.playerGems += gems;
        current.gems += gems;
    }
}

// The shrink flag is read together with the time, while the arena is still the current stage.
// After RunNextStep the current stage is the town.
void MatchSimulator::NoteStepEnd() {
    stepEnd_ = Time::time();
    const StageList* stages = StageList::instance();
    const StageInfo* arena = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    stepPastLastShrink_ = arena != nullptr && arena->finishBattleAreaScale;
}

// What a fighter holds above the configured starting amount. With a start of 20, holding 35 gives
// 15 and holding 12 gives 0, not a negative number.
int MatchSimulator::GemsTaken(const PlayCharacter& fighter) const {
    const GamePlayConfig* config = GamePlayConfig::instance();
    const int start = config != nullptr ? config->GetPlayerGemAmount() : 0;
    return std::max(0, fighter.GetCurrentGemItemCount() - start);
}

// Sorts a death by who fell and what caused it. Deaths outside a running step are ignored.
void MatchSimulator::CountDeath(const PlayCharacter& victim, int enemyIndex) {
    if (records.empty() || !stepRunning_) {
        return;
    }
    const GamePlayManager* match = GamePlayManager::instance();
    const bool isPlayer = match != nullptr && &victim == match->GetMyCharacter();
    Victim who = Victim::bot;
    if (isPlayer) {
        who = Victim::player;
    } else if (victim.GetTeamSide() == PlayerID::npc) {
        who = Victim::monster;
    }
    Cause cause = Cause::other;
    // Index 0 is the player, -1 the battle area, and a positive one is looked up among the
    // fighters. Other negative values stay under "other".
    if (enemyIndex == 0) {
        cause = Cause::player;
    } else if (enemyIndex == -1) {
        cause = Cause::battleArea;
    } else if (enemyIndex > 0) {
        // A bot that fell already is gone from the lists, its weapons not.
        const PlayCharacter* killer =
            match != nullptr ? match->GetPlayCharacter(enemyIndex) : nullptr;
        // A killer that can no longer be found is counted as a bot.
        cause = killer != nullptr && killer->GetTeamSide() == PlayerID::npc ? Cause::monster
                                                                            : Cause::bot;
    }
    MatchRecord& record = records.back();
    ++record.deaths[static_cast<std::size_t>(who)][static_cast<std::size_t>(cause)];
    // A bot's gems are added as it falls, and EndStep adds those of the living, so a bot is
    // counted once in a step. The player's gems wait for EndStep.
    if (who == Victim::bot) {
        record.gems += GemsTaken(victim);
    }
}

// Adds the length of this frame to whatever each living fighter has currently decided. Summed over
// a match, this gives the seconds spent in each decision.
void MatchSimulator::CountDecisions() {
    const GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr || match->GetCurrentState() != GamePlayState::play || records.empty()) {
        return;
    }
    const PlayCharacter* player = match->GetMyCharacter();
    MatchRecord& record = records.back();
    const double step = Time::deltaTime();
    for (const ObjectRef<GameObject>& entry : match->GetCharacterListLive()) {
        const PlayCharacter* fighter = FighterOf(entry);
        const AICharacter* brain = fighter != nullptr ? fighter->AICharacterIns.Get() : nullptr;
        const auto* bot = dynamic_cast<const AICharacterPlayer*>(brain);
        // Fighters without a player-like brain, or with no known decision yet, add nothing. The
        // shares in the report are therefore of decided time, not of the whole step.
        const int decision = bot != nullptr ? DecisionOf(bot->lastState) : -1;
        if (decision < 0) {
            continue;
        }
        // The player's fighter has its own tally, so the autopilot can be compared with the bots.
        DecisionSeconds& seconds =
            fighter == player ? record.autopilotDecisions : record.botDecisions;
        seconds[static_cast<std::size_t>(decision)] += step;
    }
}

void MatchSimulator::OpenRespawnOffer(int type, int amount, std::function<void(int)> answer) {
    (void)type;
    (void)amount;
    // The answer is given inside the call, so the match never waits on a pop-up. The respawn
    // setting decides between 1 and 0.
    answer(respawn ? 1 : 0);
}

void MatchSimulator::OpenRewardAdOffer(int type, std::function<void(int)> answer) {
    (void)type;
    // This offer is accepted whatever its type.
    answer(1);
}

// Both flags are needed: matchDone_ wakes Run from its wait, and failed_ ends the series and leads
// to exit code 1.
void MatchSimulator::MatchCannotStart(const std::string& why) {
    (void)why;
    failed_ = true;
    matchDone_ = true;
}

void MatchSimulator::OpenNextStep(int step, int stepCount) {
    (void)step;
    (void)stepCount;
    // Getting to a next step means the player won this one, hence place 1. The step is closed
    // before the town replaces the arena.
    EndStep(1, false);
    inTown_ = true;
    StartRoutine(WalkTheTown());
}

// Takes the player through the town between two steps: one second of pause, the change to the
// town, a walk to each stand, then the start of the next step.
Routine MatchSimulator::WalkTheTown() {
    co_await WaitSeconds(1.0f);
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr) {
        co_return;
    }
    match->RunNextStep();
    // Gives the change a moment to happen; the stage that is current afterwards is taken to be the
    // town.
    co_await WaitSeconds(0.6f);
    const StageList* stages = StageList::instance();
    StageInfo* town = stages != nullptr ? stages->GetCurrentStage() : nullptr;
    PlayCharacter* player = match->GetMyCharacter();
    // Without a town or a player the walk is skipped and the next step is entered directly.
    if (town != nullptr && player != nullptr) {
        const StageTown* stands = town->gameObject().GetComponent<StageTown>();
        // Held weakly: the gate, touched on the way to a stand, starts the
        // next step, and the town goes with everything on it.
        std::vector<ObjectRef<GameObject>> route;
        if (stands != nullptr) {
            route.push_back(stands->healer);
            route.push_back(stands->abilityHelper);
        }
        // The gate comes last because touching it starts the next step. If none is found the
        // reference is empty and the loop passes over it.
        route.push_back(ObjectRef<GameObject>(FindTagged(town->transform(), "TownGate")));
        for (const ObjectRef<GameObject>& stand : route) {
            if (!stand) {
                continue;
            }
            const double start = Time::time();
            // The limit holds for each stand by itself, so one that cannot be reached costs 15
            // seconds and the walk goes on to the next.
            while (Time::time() - start < kWalkLimit) {
                glm::vec3 to = stand->transform().position() - player->transform().position();
                // Only the distance on the ground counts: a stand 0.5 to the side and 2 higher is
                // 0.5 away and so within reach.
                to.y = 0.0f;
                if (glm::length(to) < kReach) {
                    break;
                }
                // The order is given again every frame, with the stand's position at that moment.
                player->OnMoveTarget(stand->transform().position(), false);
                co_await NextFrame();
                // The stand may have vanished during the frame. That means the next step has
                // begun, so the routine ends without entering it a second time.
                if (!stand) {
                    co_return;
                }
            }
            player->OnStand();
        }
    }
    // The gate's own trigger may have started the step already; a second
    // call is ignored.
    match->EnterNextStep();
}

// Closes the last step with the final rank, and rank 1 makes the match a clear. matchDone_ is set
// last, once the record is complete.
void MatchSimulator::OpenResult(const GameResultInfo& result) {
    EndStep(result.rank, false);
    if (!records.empty()) {
        records.back().cleared = result.rank == 1;
    }
    matchDone_ = true;
}

// Adds up the records of all matches, then writes either one line of JSON or a table for reading.
// Both forms draw on the same sums, so a new figure is best added up before the branch on json.
std::string MatchSimulator::Report() const {
    int clears = 0;
    std::vector<double> stepSeconds;
    int pastLastShrink = 0;
    for (const MatchRecord& record : records) {
        clears += record.cleared ? 1 : 0;
        for (const StepRecord& step : record.steps) {
            stepSeconds.push_back(step.seconds);
            pastLastShrink += step.pastLastShrink ? 1 : 0;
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
    // Empty braces start every counter at zero, which the additions below rely on.
    Deaths deaths{};
    int gems = 0;
    int playerGems = 0;
    DecisionSeconds botSeconds{};
    DecisionSeconds autopilotSeconds{};
    for (const MatchRecord& record : records) {
        for (std::size_t v = 0; v < kVictims; ++v) {
            for (std::size_t c = 0; c < kCauses; ++c) {
                deaths[v][c] += record.deaths[v][c];
            }
        }
        gems += record.gems;
        playerGems += record.playerGems;
        for (std::size_t d = 0; d < kDecisions; ++d) {
            botSeconds[d] += record.botDecisions[d];
            autopilotSeconds[d] += record.autopilotDecisions[d];
        }
    }
    // Turns seconds into percent of their sum: 30, 10, 0 and 10 become 60, 20, 0 and 20. With no
    // time at all the shares are 0, which avoids a division by zero.
    const auto shares = [](const DecisionSeconds& seconds) {
        double total = 0.0;
        for (double s : seconds) {
            total += s;
        }
        std::vector<double> out;
        for (double s : seconds) {
            out.push_back(total > 0.0 ? 100.0 * s / total : 0.0);
        }
        return out;
    };
    const std::vector<double> botShare = shares(botSeconds);
    const std::vector<double> autopilotShare = shares(autopilotSeconds);
    const auto percent = [](double share) { return Fixed(share); };
    static constexpr std::array<const char*, kVictims> kVictimNames = {"player", "bot", "monster"};
    std::string out;
    if (json) {
        out += "{\"stage\":" + std::to_string(stageNo) + ",\"seed\":" + std::to_string(seed) +
               ",\"autopilot\":" + std::to_string(autopilot) + ",\"matches\":[";
        // The JSON is put together by hand. The comma goes before each match but the first, since
        // a trailing comma would not be valid JSON.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const MatchRecord& record = records[i];
            out += std::string(i > 0 ? "," : "") +
                   "{\"cleared\":" + (record.cleared ? "true" : "false") + ",\"places\":[" +
                   Joined(record.steps, place, ",") +
                   "],\"kills\":" + std::to_string(kills(record)) + ",\"stepSeconds\":[" +
                   Joined(record.steps, seconds, ",") + "],\"skills\":[" +
                   Joined(
                       record.skills, [&](SkillType s) { return "\"" + skill(s) + "\""; }, ",") +
                   "],\"deaths\":{";
            // Each victim gets a list of counts in the order of Cause, the same order as the
            // columns of the deaths table below.
            for (std::size_t v = 0; v < kVictims; ++v) {
                out += std::string(v > 0 ? "," : "") + "\"" + kVictimNames[v] + "\":[" +
                       Joined(
                           std::vector<int>(record.deaths[v].begin(), record.deaths[v].end()),
                           [](int n) { return std::to_string(n); }, ",") +
                       "]";
            }
            out += "},\"gems\":" + std::to_string(record.gems) +
                   ",\"playerGems\":" + std::to_string(record.playerGems) + "}";
        }
        out += "],\"clears\":" + std::to_string(clears) +
               ",\"medianStepSeconds\":" + Fixed(Median(stepSeconds)) +
               ",\"stepsPastLastShrink\":" + std::to_string(pastLastShrink) +
               ",\"botDecisionShare\":[" + Joined(botShare, percent, ",") +
               "],\"autopilotDecisionShare\":[" + Joined(autopilotShare, percent, ",") + "]}\n";
        return out;
    }
    out += "Stage " + std::to_string(stageNo) + ", " + std::to_string(records.size()) +
           " matches, seed " + std::to_string(seed) + ", autopilot " + std::to_string(autopilot) +
           "\n";
    // One buffer serves all the table lines; each is copied to out before the next overwrites it.
    // The widths in this header have to match those of the rows below, or the columns drift apart.
    char line[512];
    std::snprintf(line, sizeof(line), "%-6s %-8s %-14s %-6s %-24s %s\n", "match", "cleared",
                  "places", "kills", "step seconds", "skills");
    out += line;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MatchRecord& record = records[i];
        // Matches are numbered from 1 here, while the JSON leaves them to their position in the
        // list.
        std::snprintf(line, sizeof(line), "%-6zu %-8s %-14s %-6d %-24s %s\n", i + 1,
                      record.cleared ? "yes" : "no", Joined(record.steps, place, ",").c_str(),
                      kills(record), Joined(record.steps, seconds, ",").c_str(),
                      Joined(record.skills, skill, ",").c_str());
        out += line;
    }
    out += "Clears: " + std::to_string(clears) + " of " + std::to_string(records.size()) +
           "; median step " + Fixed(Median(stepSeconds)) + " s, " + std::to_string(pastLastShrink) +
           " past the battle area's last shrink\n";
    std::snprintf(line, sizeof(line), "Deaths %-8s %6s %6s %8s %6s %6s\n", "of", "player", "bot",
                  "monster", "area", "other");
    out += line;
    for (std::size_t v = 0; v < kVictims; ++v) {
        const auto& row = deaths[v];
        // The five numbers follow the order of Cause, so the headings above have to keep to it as
        // well.
        std::snprintf(line, sizeof(line), "       %-8s %6d %6d %8d %6d %6d\n", kVictimNames[v],
                      row[0], row[1], row[2], row[3], row[4]);
        out += line;
    }
    // At least 1, so a run without steps does not divide by zero. 30 gems over 4 steps gives 7.5.
    const double steps = std::max<double>(1.0, static_cast<double>(stepSeconds.size()));
    out += "Gems taken per step " + Fixed(gems / steps) + ", by the player " +
           Fixed(playerGems / steps) + "\n";
    // Whole percent here, one decimal in the JSON. Because of the rounding, the four figures may
    // not add up to exactly 100.
    const auto shareLine = [&](const char* who, const std::vector<double>& share) {
        std::snprintf(line, sizeof(line),
                      "%s time: Stand %.0f%%, Move %.0f%%, Attack %.0f%%, RunAway %.0f%%\n", who,
                      share[0], share[1], share[2], share[3]);
        out += line;
    };
    shareLine("Bots'", botShare);
    shareLine("Autopilot's", autopilotShare);
    return out;
}

}  // namespace gemfall
