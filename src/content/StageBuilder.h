#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/JsonReader.h"

namespace gemfall {

class FighterBuilder;
class GameObject;
struct StageFile;
class Transform;

// Turns the stage files of the data folder (stages/*.json) into inactive
// stage templates: floor, walls and obstacles with colliders and low-poly
// meshes, spawn points, gem points, the battle-area disc and traps.
class StageBuilder {
public:
    static constexpr std::string_view kStageListFile = "stages/stages.json";
    static constexpr std::size_t kMostArenas = 99;
    static constexpr std::size_t kLongestFileName = 255;

    // The template of one stage file (relative to stages/), inactive, under
    // `parent`; null when the file is missing or anything in it is wrong:
    // each problem is logged with the file and the member's path, and the
    // game goes on without the stage. Its "npcs" monsters are made by
    // `fighters`; without one they are left out.
    static GameObject* BuildTemplate(std::string_view fileName, Transform* parent = nullptr,
                                     FighterBuilder* fighters = nullptr);
    // The same from a stage file already read and checked.
    static GameObject& BuildTemplate(const StageFile& stage, Transform* parent = nullptr,
                                     FighterBuilder* fighters = nullptr);

    // Arena files in arena-index order and the town file, from
    // stages/stages.json; a slot whose name is no text stays empty, so later
    // arenas keep their index. Problems go to `problems` (else the log).
    struct StageFiles {
        std::vector<std::string> arenas;
        std::string town;
    };
    static StageFiles ReadStageFiles(const JsonReader::Sink& problems = {});

    // The gem the stage lays on its gem points: an inactive template.
    static GameObject& BuildGemTemplate(Transform* parent = nullptr);
    // The healing item dropped where a fighter died: an inactive template.
    static GameObject& BuildHPItemTemplate(Transform* parent = nullptr);
    // The look of a taken gem flying to its collector, drawn as `gem` is.
    static GameObject& BuildGemFlightTemplate(Transform* parent, const GameObject& gem);

    // The main scene's StageList with a template per arena (an empty slot for
    // one that fails) and the town, and the match controller's gem and healing
    // item templates.
    static void BuildStageList();
};

}  // namespace gemfall
