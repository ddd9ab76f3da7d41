#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gemfall {

class FighterBuilder;
class GameObject;
class Transform;

// Turns the stage files of the data folder (stages/*.json) into inactive
// stage templates: floor, walls and obstacles with colliders and low-poly
// meshes, spawn points, gem points, the battle-area disc and traps.
class StageBuilder {
public:
    // The template of one stage file (relative to stages/), inactive, under
    // `parent`; null with a log line naming the file when it is missing or
    // broken. Its "npcs" monsters are made by `fighters`; without one they
    // are left out.
    static GameObject* BuildTemplate(std::string_view fileName, Transform* parent = nullptr,
                                     FighterBuilder* fighters = nullptr);

    // Arena files in arena-index order and the town file, from
    // stages/stages.json.
    struct StageFiles {
        std::vector<std::string> arenas;
        std::string town;
    };
    static StageFiles ReadStageFiles();

    // The gem the stage lays on its gem points: an inactive template.
    static GameObject& BuildGemTemplate(Transform* parent = nullptr);
    // The healing item dropped where a fighter died: an inactive template.
    static GameObject& BuildHPItemTemplate(Transform* parent = nullptr);

    // The main scene's StageList with a template per arena (an empty slot for
    // one that fails) and the town, and the match controller's gem and healing
    // item templates.
    static void BuildStageList();
};

}  // namespace gemfall
