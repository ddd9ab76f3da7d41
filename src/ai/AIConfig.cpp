/*
 * Reads the bots' distance bands over the current values and picks brain templates by number.
 * Awake runs the base class first and loads only if the component outlived that, since IsDestroyed
 * can be true by then; LoadValues passes a file it could read on to ReadValues.
 */
#include "ai/AIConfig.h"

#include <string>

#include "platform/core/GameObject.h"

namespace gemfall {

namespace {

// World units: no arena is wider.
constexpr JsonReader::Range kBand{0, 1000};

}  // namespace

void AIConfig::Awake() {
    SceneSingleton::Awake();
    if (!IsDestroyed()) {
        LoadValues();
    }
}

void AIConfig::LoadValues(const JsonReader::Sink& problems) {
    JsonReader reader(std::string(kFile), problems);
    if (reader.ReadFile()) {
        ReadValues(reader.Root());
    }
}

void AIConfig::ReadValues(const JsonReader::Node& root) {
    if (!root.IsObject(true)) {
        return;
    }
    root["SurroundingArea"].Read(SurroundingArea, kBand);
    root["AlertArea"].Read(AlertArea, kBand);
    root["StrikeArea"].Read(StrikeArea, kBand);
    root["StrikeAreaMin"].Read(StrikeAreaMin, kBand);
    if (!(StrikeArea <= AlertArea && AlertArea <= SurroundingArea)) {
        root.Report(
            "has bands that do not nest, StrikeArea <= AlertArea <= SurroundingArea; the bots "
            "will misjudge distances");
    }
}

GameObject* AIConfig::Pick(const std::vector<ObjectRef<GameObject>>& list, int index) {
    if (list.empty()) {
        return nullptr;
    }
    const int size = static_cast<int>(list.size());
    // Numbers count from 1: with three templates, 3 gives slot 2, while 0, -1 and 4 fall back to
    // slot 0.
    const int at = index < 1 || index > size ? 0 : index - 1;
    return list[static_cast<std::size_t>(at)].Get();
}

}  // namespace gemfall
