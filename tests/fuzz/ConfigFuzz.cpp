/*
 * Feeds arbitrary bytes to the game's config readers to see that none of them breaks on odd input;
 * results are thrown away and nothing is compared. Text that parses as JSON goes from one root to
 * every reader in turn, and the play config is then asked for indexes from -2 to 39. The same
 * bytes also go through a file to ProfileKeys, parsed or not.
 */
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "ai/AICharacterNPC.h"
#include "ai/AICharacterPlayer.h"
#include "ai/AIConfig.h"
#include "audio/SoundManager.h"
#include "content/BrainBuilder.h"
#include "content/SoundBuilder.h"
#include "data/JsonReader.h"
#include "fuzz/FuzzTargets.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "profile/ProfileKeys.h"

namespace gemfall::fuzz {

namespace {

// Reads entries until the first index that does not exist, so a missing or empty list gives no
// round. Each entry gets a fresh brain and cannot lean on values from the one before.
template <class Brain, class ReadFn>
void ReadBrains(const JsonReader::Node& list, ReadFn read) {
    for (std::size_t i = 0; list[i].exists(); ++i) {
        Brain brain;
        read(list[i], brain);
    }
}

}  // namespace

void ConfigLoaders(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonReader reader("config/fuzz.json", [](const std::string&) {});
    if (reader.ReadText(text)) {
        const JsonReader::Node root = reader.Root();
        GameConfig game;
        game.ReadValues(root);
        GamePlayConfig play;
        play.ReadValues(root);
        // The values read are used the way a match uses them.
        for (int i = -2; i < 40; ++i) {
            (void)play.GetCharacterScale(i);
            (void)play.GetKeyMultiply(i);
            (void)play.GetRewardInfo(i);
        }
        AIConfig ai;
        ai.ReadValues(root);
        ReadBrains<AICharacterPlayer>(root["AIPlayerList"], BrainBuilder::ReadPlayerBrain);
        ReadBrains<AICharacterNPC>(root["AINPCList"], BrainBuilder::ReadNPCBrain);
        SoundManager sound;
        SoundBuilder::Volumes volumes;
        SoundBuilder::ReadConfig(root, sound, volumes);
    }
    // The build settings are a config file of their own reader.
    const std::filesystem::path file = ScratchFolder() / "BuildSettings.json";
    {
        // Binary and truncating, so the file holds exactly this input and nothing of the last one.
        // The inner block closes the stream before the file is read.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    (void)ProfileKeys::Read(file, [](const std::string&) {});
}

}  // namespace gemfall::fuzz
