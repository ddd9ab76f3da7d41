/*
 * Reads bot and monster brains from JSON and gives bots theirs. BuildAIConfig and BuildTemplates
 * turn each list entry into an inactive object kept by the AIConfig, while ReadTemplates runs the
 * same readers on throwaway brains just to count them and report problems. Both ways go through
 * ForEachBrain and then ReadPlayerBrain or ReadNPCBrain, so they accept the same entries.
 * AttachBrain later copies a bot template onto a fighter. Rows and scores get their meaning from
 * their position, not from their labels.
 */
#include "content/BrainBuilder.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ai/AICharacterNPC.h"
#include "ai/AICharacterPlayer.h"
#include "ai/AIConfig.h"
#include "fighter/PlayCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {

namespace {

using Node = JsonReader::Node;

// Listed in the order of AIActionType, since a row's index is cast to that type; reordering the
// names would make Rows report good files.
constexpr std::array<std::string_view, kAIActionCount> kActionNames = {"Stand", "Move", "Attack",
                                                                       "RunAway"};
// Both the keys read from "targetState" and, by index, the AITargetStateType values, so the order
// matters here too.
constexpr std::array<std::string_view, 3> kTargetStateNames = {"Attack", "Warning", "RunAway"};
// Brains a list may hold, and how far a score may go.
constexpr std::size_t kMostBrains = 64;
// Caps the rows of an action list as well as the scores within one row.
constexpr std::size_t kMostScores = 16;
constexpr JsonReader::Range kScore{-10000, 10000};
constexpr JsonReader::Range kDistance{0, 1000};
constexpr std::size_t kLongestName = 64;

// The scores of `list`, by place; none when it is no list.
std::vector<int> ReadInts(const Node& list) {
    std::vector<int> out;
    list.ReadInts(out, kMostScores, kScore);
    return out;
}

// The rows of `key`, each checked against its place: rows are used by
// position, so a row labelled for another decision is almost surely a slip.
std::optional<std::size_t> Rows(const Node& brain, std::string_view key) {
    const Node rows = brain[key];
    const std::optional<std::size_t> count = rows.List(kMostScores, true);
    // No list at all differs from an empty one: on nullopt the readers leave the brain's own rows
    // alone, while an empty list clears them.
    if (!count) {
        return std::nullopt;
    }
    // A wrong label is reported but changes nothing: a row labelled "Move" in third place still
    // scores Attack. Rows past the named decisions go unchecked here.
    for (std::size_t i = 0; i < *count && i < kActionNames.size(); ++i) {
        std::string type;
        if (rows[i].IsObject(true) && rows[i]["type"].Read(type, kLongestName) &&
            type != kActionNames[i]) {
            rows[i]["type"].Report("is " + type + " but the row scores " +
                                   std::string(kActionNames[i]));
        }
    }
    // A wrong number of rows is reported too, yet the real count is returned and all those rows
    // are read.
    if (*count != kActionNames.size()) {
        rows.Report("should have " + std::to_string(kActionNames.size()) + " rows, has " +
                    std::to_string(*count));
    }
    return count;
}

void ReadCommon(const Node& json, AICharacter& brain) {
    json["DecisionTimeMin"].Read(brain.DecisionTimeMin, {0, 60});
    json["DecisionTimeMax"].Read(brain.DecisionTimeMax, {0, 60});
    // Compares what the brain holds after reading, so a file giving just a minimum above the
    // brain's own maximum is swapped as well. A minimum of 3 and a maximum of 1 become 1 and 3.
    if (brain.DecisionTimeMax < brain.DecisionTimeMin) {
        json["DecisionTimeMax"].Report("is below 'DecisionTimeMin'; swapped");
        std::swap(brain.DecisionTimeMin, brain.DecisionTimeMax);
    }
}

template <class Brain>
GameObject& MakeTemplate(AIConfig& config, const Node& entry, const std::string& name) {
    GameObject& object = GameObject::Create("Brain_" + name, &config.transform());
    // Switched off before the brain is added, so the brain is never added to an active object;
    // AttachBrain switches its copy on.
    object.SetActive(false);
    Brain& brain = object.AddComponent<Brain>();
    // Chosen at compile time, because each reader takes its own brain type and the other call
    // would not compile.
    if constexpr (std::is_same_v<Brain, AICharacterPlayer>) {
        BrainBuilder::ReadPlayerBrain(entry, brain);
    } else {
        BrainBuilder::ReadNPCBrain(entry, brain);
    }
    return object;
}

// Calls `brain` with each entry of a brain list and its name; the number of
// brains.
template <class BrainFn>
int ForEachBrain(const Node& list, BrainFn&& brain) {
    const std::optional<std::size_t> count = list.List(kMostBrains, true);
    int brains = 0;
    for (std::size_t i = 0; count && i < *count; ++i) {
        const Node entry = list[i];
        // An entry that is no object is skipped and takes no number. With a bad second entry, the
        // third becomes brain 2, which shifts the indices AttachBrain takes.
        if (!entry.IsObject(true)) {
            continue;
        }
        // The running number is the name unless the entry brings its own.
        std::string name = std::to_string(brains + 1);
        entry["name"].Read(name, kLongestName);
        brain(entry, name);
        ++brains;
    }
    return brains;
}

// Appends to `out` without clearing it, so building twice into one config would double the brains.
template <class Brain>
void BuildList(AIConfig& config, const Node& list, std::vector<ObjectRef<GameObject>>& out) {
    ForEachBrain(list, [&](const Node& entry, const std::string& name) {
        out.emplace_back(&MakeTemplate<Brain>(config, entry, name));
    });
}

}  // namespace

AIConfig& BrainBuilder::BuildAIConfig(const JsonReader::Sink& problems) {
    AIConfig& config = GameObject::Create("AIConfig").AddComponent<AIConfig>();
    JsonReader reader(std::string(AIConfig::kFile), problems);
    // When the file cannot be read or its root is no object, the config is still made and
    // returned, just without templates from it.
    if (reader.ReadFile() && reader.Root().IsObject(true)) {
        BuildTemplates(config, reader.Root());
    }
    return config;
}

void BrainBuilder::BuildTemplates(AIConfig& config, const JsonReader::Node& root) {
    BuildList<AICharacterPlayer>(config, root["AIPlayerList"], config.AIPlayerList);
    BuildList<AICharacterNPC>(config, root["AINPCList"], config.AINPCList);
}

BrainBuilder::BrainCounts BrainBuilder::ReadTemplates(const JsonReader::Node& root) {
    BrainCounts counts;
    // Each entry gets a fresh brain, so no value carries over from the one before; the brain is
    // dropped after reading.
    counts.bots = ForEachBrain(root["AIPlayerList"], [](const Node& entry, const std::string&) {
        AICharacterPlayer brain;
        ReadPlayerBrain(entry, brain);
    });
    counts.monsters = ForEachBrain(root["AINPCList"], [](const Node& entry, const std::string&) {
        AICharacterNPC brain;
        ReadNPCBrain(entry, brain);
    });
    return counts;
}

bool BrainBuilder::AttachBrain(PlayCharacter& fighter, int index) {
    const AIConfig* config = AIConfig::Registered();
    const int count = config ? static_cast<int>(config->AIPlayerList.size()) : 0;
    // The index is checked before the lookup: with 3 brains, 1 to 3 pass, while 0 and 4 end in the
    // warning, as does any index without an AIConfig.
    GameObject* brainTemplate = index >= 1 && index <= count ? config->GetAIInfo(index) : nullptr;
    if (brainTemplate == nullptr) {
        Log::Warning("No bot brain ", index, " to attach (", count, " brains)");
        return false;
    }
    // The old brain goes only once a template is certain, so a failed call leaves the fighter with
    // the brain it had.
    if (AICharacter* old = fighter.AICharacterIns.Get()) {
        Object::Destroy(old->gameObject());
    }
    GameObject& brainObject = Object::Instantiate(*brainTemplate, &fighter.transform());
    // The copy comes from an inactive template and has to be switched on.
    brainObject.SetActive(true);
    fighter.AICharacterIns = ObjectRef<AICharacter>(brainObject.GetComponent<AICharacter>());
    return true;
}

void BrainBuilder::ReadPlayerBrain(const JsonReader::Node& json, AICharacterPlayer& brain) {
    ReadCommon(json, brain);
    json["TargetJudgeMin"].Read(brain.TargetJudgeMin, kScore);
    json["TargetJudgeMax"].Read(brain.TargetJudgeMax, kScore);
    json["RunAwayHP"].Read(brain.RunAwayHP, {0, 1});
    json["PlayerHuntersMax"].Read(brain.PlayerHuntersMax, {0, 100});
    json["CloseInAreaSize"].Read(brain.CloseInAreaSize, {0, 1000});
    if (const std::optional<std::size_t> count = Rows(json, "actionList")) {
        // Cleared first, so the file's rows replace the brain's own instead of adding to them.
        brain.actionList.clear();
        for (std::size_t i = 0; i < *count; ++i) {
            const Node row = json["actionList"][i];
            AIActionPlayer action;
            // The remainder keeps surplus rows within the valid decisions: a fifth row counts as
            // Stand again.
            action.type = static_cast<AIActionType>(i % kAIActionCount);
            // The key is read in exactly this spelling; a row that spells it otherwise keeps the
            // default score.
            row["defalutScore"].Read(action.defalutScore, kScore);
            const std::vector<int> states = ReadInts(row["stateList"]);
            for (std::size_t s = 0; s < states.size(); ++s) {
                // A score's place is its state: [10, -5] gives state 0 ten points and state 1
                // minus five.
                action.stateList.push_back({static_cast<AIStateType>(s), states[s]});
            }
            brain.actionList.push_back(std::move(action));
        }
    }
    const Node states = json["targetState"];
    if (!states.IsObject(true)) {
        return;
    }
    // From here the rows are rebuilt whole. A state missing from the file gets a row with no
    // scores, not the brain's earlier one.
    brain.targetState.clear();
    for (std::size_t i = 0; i < kTargetStateNames.size(); ++i) {
        AITargetAction row;
        row.type = static_cast<AITargetStateType>(i);
        const Node scores = states[kTargetStateNames[i]];
        row.scoreList = ReadInts(scores);
        // Reported only; the list is kept at the length it has.
        if (row.scoreList.size() != static_cast<std::size_t>(kAIActionCount)) {
            scores.Report("should score " + std::to_string(kAIActionCount) + " decisions");
        }
        brain.targetState.push_back(std::move(row));
    }
}

void BrainBuilder::ReadNPCBrain(const JsonReader::Node& json, AICharacterNPC& brain) {
    ReadCommon(json, brain);
    json["AttackRange"].Read(brain.AttackRange, kDistance);
    json["TargetRange"].Read(brain.TargetRange, kDistance);
    json["RunAwayHP"].Read(brain.RunAwayHP, {0, 1});
    json["TargetRangeWarning"].Read(brain.TargetRangeWarning, kDistance);
    // Read as for bots, by position and replacing the old rows, but each row here carries two
    // score lists.
    if (const std::optional<std::size_t> count = Rows(json, "actionList")) {
        brain.actionList.clear();
        for (std::size_t i = 0; i < *count; ++i) {
            const Node row = json["actionList"][i];
            AIAction action;
            action.type = static_cast<AIActionType>(i % kAIActionCount);
            row["defalutScore"].Read(action.defalutScore, kScore);
            const std::vector<int> decisions = ReadInts(row["decisionList"]);
            for (std::size_t d = 0; d < decisions.size(); ++d) {
                // The place is cast to AIDecisionType here and to AIStateType below, so the two
                // lists must not be exchanged in the file.
                action.decisionList.push_back({static_cast<AIDecisionType>(d), decisions[d]});
            }
            const std::vector<int> states = ReadInts(row["stateList"]);
            for (std::size_t s = 0; s < states.size(); ++s) {
                action.stateList.push_back({static_cast<AIStateType>(s), states[s]});
            }
            brain.actionList.push_back(std::move(action));
        }
    }
}

}  // namespace gemfall
