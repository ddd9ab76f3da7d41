#include "ai/AIConfig.h"

#include "data/ConfigFile.h"
#include "match/JsonField.h"
#include "platform/GameObject.h"

namespace gemfall {

namespace {

constexpr std::string_view kFile = "config/AIConfig.json";

}  // namespace

void AIConfig::Awake() {
    SceneSingleton::Awake();
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void AIConfig::LoadValues() {
    const auto json = ConfigFile::Read(kFile);
    if (!json || !json->is_object()) {
        return;
    }
    ReadJsonField(*json, "SurroundingArea", SurroundingArea, kFile);
    ReadJsonField(*json, "AlertArea", AlertArea, kFile);
    ReadJsonField(*json, "StrikeArea", StrikeArea, kFile);
    ReadJsonField(*json, "StrikeAreaMin", StrikeAreaMin, kFile);
    if (!(StrikeArea <= AlertArea && AlertArea <= SurroundingArea)) {
        Log::Warning(kFile,
                     ": the bands must nest, StrikeArea <= AlertArea <= SurroundingArea; "
                     "the bots will misjudge distances");
    }
}

GameObject* AIConfig::Pick(const std::vector<ObjectRef<GameObject>>& list, int index) {
    if (list.empty()) {
        return nullptr;
    }
    const int size = static_cast<int>(list.size());
    const int at = index < 1 || index > size ? 0 : index - 1;
    return list[static_cast<std::size_t>(at)].Get();
}

}  // namespace gemfall
