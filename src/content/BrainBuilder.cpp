#include "content/BrainBuilder.h"

#include <array>
#include <string>
#include <type_traits>

#include "ai/AICharacterNPC.h"
#include "ai/AICharacterPlayer.h"
#include "ai/AIConfig.h"
#include "data/ConfigFile.h"
#include "fighter/PlayCharacter.h"
#include "match/JsonField.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace gemfall {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kFile = "config/AIConfig.json";
constexpr std::array<std::string_view, kAIActionCount> kActionNames = {"Stand", "Move", "Attack",
                                                                       "RunAway"};
constexpr std::array<std::string_view, 3> kTargetStateNames = {"Attack", "Warning", "RunAway"};

// Whole numbers of `json[key]`, or an empty list with a log line when it is
// not a list of them.
std::vector<int> ReadInts(const Json& json, std::string_view key, std::string_view file) {
    std::vector<int> out;
    const auto found = json.find(key);
    if (found == json.end()) {
        return out;
    }
    if (!found->is_array()) {
        Log::Warning(file, ": '", key, "' is not a list of whole numbers; read as zeros");
        return out;
    }
    for (const Json& value : *found) {
        if (value.is_number_integer()) {
            out.push_back(value.get<int>());
        } else {
            Log::Warning(file, ": '", key, "' holds a value that is not a whole number; read as 0");
            out.push_back(0);
        }
    }
    return out;
}

// The rows of `json[key]`, each checked against its place: rows are used by
// position, so a row labelled for another decision is almost surely a slip.
const Json* Rows(const Json& json, std::string_view key, std::string_view file,
                 std::string_view brain) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array()) {
        Log::Warning(file, ": brain '", brain, "' has no '", key, "' list; it scores nothing");
        return nullptr;
    }
    std::size_t i = 0;
    for (const Json& row : *found) {
        std::string type;
        if (i < kActionNames.size() && ReadJsonField(row, "type", type, file) &&
            type != kActionNames[i]) {
            Log::Warning(file, ": brain '", brain, "' row ", i, " of '", key, "' is labelled ",
                         type, " but scores ", kActionNames[i]);
        }
        ++i;
    }
    if (found->size() != kActionNames.size()) {
        Log::Warning(file, ": brain '", brain, "' '", key, "' should have ", kActionNames.size(),
                     " rows, has ", found->size());
    }
    return &*found;
}

void ReadCommon(const Json& json, AICharacter& brain, std::string_view file) {
    ReadJsonField(json, "DecisionTimeMin", brain.DecisionTimeMin, file);
    ReadJsonField(json, "DecisionTimeMax", brain.DecisionTimeMax, file);
    if (brain.DecisionTimeMax < brain.DecisionTimeMin) {
        Log::Warning(file, ": DecisionTimeMax is below DecisionTimeMin; swapped");
        std::swap(brain.DecisionTimeMin, brain.DecisionTimeMax);
    }
}

template <class Brain>
GameObject& MakeTemplate(AIConfig& config, const Json& entry, std::string_view file,
                         const std::string& name) {
    GameObject& object = GameObject::Create("Brain_" + name, &config.transform());
    object.SetActive(false);
    Brain& brain = object.AddComponent<Brain>();
    if constexpr (std::is_same_v<Brain, AICharacterPlayer>) {
        BrainBuilder::ReadPlayerBrain(entry, brain, file);
    } else {
        BrainBuilder::ReadNPCBrain(entry, brain, file);
    }
    return object;
}

template <class Brain>
void BuildList(AIConfig& config, const Json& json, std::string_view key, std::string_view file,
               std::vector<ObjectRef<GameObject>>& out) {
    const auto list = json.find(key);
    if (list == json.end() || !list->is_array()) {
        Log::Warning(file, ": no '", key, "' list; those fighters get no brain");
        return;
    }
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            Log::Warning(file, ": an entry of '", key, "' is not an object; skipped");
            continue;
        }
        std::string name = std::to_string(out.size() + 1);
        ReadJsonField(entry, "name", name, file);
        out.emplace_back(&MakeTemplate<Brain>(config, entry, file, name));
    }
}

}  // namespace

AIConfig& BrainBuilder::BuildAIConfig() {
    AIConfig& config = GameObject::Create("AIConfig").AddComponent<AIConfig>();
    if (const auto json = ConfigFile::Read(kFile); json && json->is_object()) {
        BuildTemplates(config, *json, kFile);
    }
    return config;
}

void BrainBuilder::BuildTemplates(AIConfig& config, const Json& json, std::string_view file) {
    BuildList<AICharacterPlayer>(config, json, "AIPlayerList", file, config.AIPlayerList);
    BuildList<AICharacterNPC>(config, json, "AINPCList", file, config.AINPCList);
}

bool BrainBuilder::AttachBrain(PlayCharacter& fighter, int index) {
    const AIConfig* config = AIConfig::IsInstance() ? AIConfig::instance() : nullptr;
    const int count = config ? static_cast<int>(config->AIPlayerList.size()) : 0;
    GameObject* brainTemplate = index >= 1 && index <= count ? config->GetAIInfo(index) : nullptr;
    if (brainTemplate == nullptr) {
        Log::Warning("No bot brain ", index, " to attach (", count, " brains)");
        return false;
    }
    if (AICharacter* old = fighter.AICharacterIns.Get()) {
        Object::Destroy(old->gameObject());
    }
    GameObject& brainObject = Object::Instantiate(*brainTemplate, &fighter.transform());
    brainObject.SetActive(true);
    fighter.AICharacterIns = ObjectRef<AICharacter>(brainObject.GetComponent<AICharacter>());
    return true;
}

void BrainBuilder::ReadPlayerBrain(const Json& json, AICharacterPlayer& brain,
                                   std::string_view file) {
    std::string name = "?";
    ReadJsonField(json, "name", name, file);
    ReadCommon(json, brain, file);
    ReadJsonField(json, "TargetJudgeMin", brain.TargetJudgeMin, file);
    ReadJsonField(json, "TargetJudgeMax", brain.TargetJudgeMax, file);
    ReadJsonField(json, "RunAwayHP", brain.RunAwayHP, file);
    if (const Json* rows = Rows(json, "actionList", file, name)) {
        brain.actionList.clear();
        std::size_t i = 0;
        for (const Json& row : *rows) {
            AIActionPlayer action;
            action.type = static_cast<AIActionType>(i++ % kAIActionCount);
            ReadJsonField(row, "defalutScore", action.defalutScore, file);
            const std::vector<int> states = ReadInts(row, "stateList", file);
            for (std::size_t s = 0; s < states.size(); ++s) {
                action.stateList.push_back({static_cast<AIStateType>(s), states[s]});
            }
            brain.actionList.push_back(std::move(action));
        }
    }
    const auto states = json.find("targetState");
    if (states == json.end() || !states->is_object()) {
        Log::Warning(file, ": brain '", name, "' has no 'targetState' scores");
        return;
    }
    brain.targetState.clear();
    for (std::size_t i = 0; i < kTargetStateNames.size(); ++i) {
        AITargetAction row;
        row.type = static_cast<AITargetStateType>(i);
        row.scoreList = ReadInts(*states, kTargetStateNames[i], file);
        if (row.scoreList.size() != static_cast<std::size_t>(kAIActionCount)) {
            Log::Warning(file, ": brain '", name, "' target state ", kTargetStateNames[i],
                         " should score ", kAIActionCount, " decisions");
        }
        brain.targetState.push_back(std::move(row));
    }
}

void BrainBuilder::ReadNPCBrain(const Json& json, AICharacterNPC& brain, std::string_view file) {
    std::string name = "?";
    ReadJsonField(json, "name", name, file);
    ReadCommon(json, brain, file);
    ReadJsonField(json, "AttackRange", brain.AttackRange, file);
    ReadJsonField(json, "TargetRange", brain.TargetRange, file);
    ReadJsonField(json, "RunAwayHP", brain.RunAwayHP, file);
    ReadJsonField(json, "TargetRangeWarning", brain.TargetRangeWarning, file);
    if (const Json* rows = Rows(json, "actionList", file, name)) {
        brain.actionList.clear();
        std::size_t i = 0;
        for (const Json& row : *rows) {
            AIAction action;
            action.type = static_cast<AIActionType>(i++ % kAIActionCount);
            ReadJsonField(row, "defalutScore", action.defalutScore, file);
            const std::vector<int> decisions = ReadInts(row, "decisionList", file);
            for (std::size_t d = 0; d < decisions.size(); ++d) {
                action.decisionList.push_back({static_cast<AIDecisionType>(d), decisions[d]});
            }
            const std::vector<int> states = ReadInts(row, "stateList", file);
            for (std::size_t s = 0; s < states.size(); ++s) {
                action.stateList.push_back({static_cast<AIStateType>(s), states[s]});
            }
            brain.actionList.push_back(std::move(action));
        }
    }
}

}  // namespace gemfall
