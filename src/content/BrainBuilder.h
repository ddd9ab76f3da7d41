#pragma once

#include "data/JsonReader.h"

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
    // The match scene's AIConfig with its templates (its bands it reads when
    // it wakes). Problems of the file go to `problems` (else the log).
    static AIConfig& BuildAIConfig(const JsonReader::Sink& problems = {});
    // Adds the templates the file's root lists to `config`.
    static void BuildTemplates(AIConfig& config, const JsonReader::Node& root);
    // Reads every brain the file's root lists as BuildTemplates does, without
    // making templates: how many bot and monster brains there are.
    struct BrainCounts {
        int bots = 0;
        int monsters = 0;
    };
    static BrainCounts ReadTemplates(const JsonReader::Node& root);
    // Fills a brain from one entry of a list; values that are missing, of the
    // wrong type or out of bounds keep theirs.
    static void ReadPlayerBrain(const JsonReader::Node& json, AICharacterPlayer& brain);
    // Gives `fighter` a copy of bot brain template `index` (counting from 1)
    // in place of any it has; false, with a log line, without such a
    // template. It takes over at the fighter's next Ready.
    static bool AttachBrain(PlayCharacter& fighter, int index);
    static void ReadNPCBrain(const JsonReader::Node& json, AICharacterNPC& brain);
};

}  // namespace gemfall
