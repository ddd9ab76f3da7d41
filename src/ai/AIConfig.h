#pragma once

#include <memory>
#include <vector>

#include "core/SceneSingleton.h"
#include "data/JsonReader.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;

// The distance bands every bot brain sorts fighters into, and the brain
// templates fighters are given. The bands come from config/AIConfig.json
// when the component wakes; the content builder fills the template lists.
class AIConfig final : public SceneSingleton<AIConfig> {
public:
    // Bands, in world units: strike within alert within surrounding.
    float SurroundingArea = 24.0f;
    float AlertArea = 14.0f;
    float StrikeArea = 7.0f;
    float StrikeAreaMin = 2.0f;
    // Inactive brain templates: bots by the line-up's AIIndex, monsters by
    // their AINo.
    std::vector<ObjectRef<GameObject>> AIPlayerList;
    std::vector<ObjectRef<GameObject>> AINPCList;

    // Template `index` counting from 1; an index of 0 or past the list gives
    // the first; none when the list is empty.
    GameObject* GetAIInfo(int index) const { return Pick(AIPlayerList, index); }
    // The same rule over the monster brains.
    GameObject* GetNPCAIInfo(int index) const { return Pick(AINPCList, index); }

    float GetSurroundingArea() const { return SurroundingArea; }
    float GetAlertArea() const { return AlertArea; }
    float GetStrikeArea() const { return StrikeArea; }
    float GetStrikeAreaMin() const { return StrikeAreaMin; }

    static constexpr std::string_view kFile = "config/AIConfig.json";

    // Reads the bands from config/AIConfig.json over the current values; a
    // band that is missing, of the wrong type or out of bounds keeps its
    // value, and the problems go to `problems` (else the log).
    void LoadValues(const JsonReader::Sink& problems = {});
    // The same from the file's root as read.
    void ReadValues(const JsonReader::Node& root);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AIConfig>(*this); }

protected:
    void Awake() override;

private:
    static GameObject* Pick(const std::vector<ObjectRef<GameObject>>& list, int index);
};

}  // namespace gemfall
