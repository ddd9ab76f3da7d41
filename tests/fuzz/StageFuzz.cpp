#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/StageBuilder.h"
#include "data/JsonReader.h"
#include "fuzz/FuzzTargets.h"
#include "match/StageFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace gemfall::fuzz {

void StageLoader(const std::uint8_t* data, std::size_t size) {
    JsonReader reader("stages/fuzz.json", [](const std::string&) {});
    if (!reader.ReadText(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return;
    }
    const std::optional<StageFile> stage = StageFile::Read(reader);
    if (!stage) {
        return;
    }
    // Whatever a sound file holds, building it stays within what an arena
    // can hold.
    Engine engine;
    Object::DestroyImmediate(StageBuilder::BuildTemplate(*stage));
    engine.Shutdown();
}

}  // namespace gemfall::fuzz
