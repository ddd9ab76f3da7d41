#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace gemfall {

class AIConfig;
class AICharacterNPC;
class AICharacterPlayer;
class GameObject;
class PlayCharacter;

// Makes the brain templates from config/AIConfig.json: its "AIPlayerList"
// bot brains and "AINPCList" monster brains, inactive children of the
// AIConfig object. A brain's score rows are read in decision order
// (Stand, Move, Attack, RunAway).
class BrainBuilder {
public:
    // The match scene's AIConfig with its bands and templates.
    static AIConfig& BuildAIConfig();
    // Adds the templates the JSON lists to `config`.
    static void BuildTemplates(AIConfig& config, const nlohmann::ordered_json& json,
                               std::string_view file);
    // Fills a brain from one entry of a list; missing values keep theirs.
    static void ReadPlayerBrain(const nlohmann::ordered_json& json, AICharacterPlayer& brain,
                                std::string_view file);
    // Gives `fighter` a copy of bot brain template `index` (counting from 1)
    // in place of any it has; false, with a log line, without such a
    // template. It takes over at the fighter's next Ready.
    static bool AttachBrain(PlayCharacter& fighter, int index);
    static void ReadNPCBrain(const nlohmann::ordered_json& json, AICharacterNPC& brain,
                             std::string_view file);
};

}  // namespace gemfall
