/*
 * Runs a data folder through the game's own readers and gathers what they report as lines of text.
 * Check takes the table problems first, then points CSVReader's shared data folder at the given
 * one, goes through configs, stages and cross-references, and puts the former folder back. The
 * order is needed: the config step counts the brains the stage step compares with, and the stage
 * step yields the arena list for the references. The steps append to one vector through Findings,
 * so problems stay in the order they were found. Run prints them and turns the outcome into an
 * exit code.
 */
#include "content/ContentCheck.h"

#include <iostream>
#include <optional>
#include <string_view>

#include "ai/AIConfig.h"
#include "audio/SoundManager.h"
#include "content/BrainBuilder.h"
#include "content/FighterModels.h"
#include "content/SoundBuilder.h"
#include "content/StageBuilder.h"
#include "data/CSVReader.h"
#include "data/DataCheck.h"
#include "data/JsonReader.h"
#include "data/TableManager.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/StageFile.h"
#include "online/BannerSettings.h"
#include "online/RankSettings.h"
#include "profile/ProfileKeys.h"

namespace gemfall {

namespace {

// Collects what the readers tell and what the references show.
class Findings {
public:
    // Holds a pointer to the caller's vector, which must outlive this object and the sinks taken
    // from it. New problems go behind those already there.
    explicit Findings(std::vector<std::string>& out) : out_(&out) {}

    JsonReader::Sink Sink() const {
        // Captures the vector's pointer rather than this, so a sink stays usable after the
        // Findings object itself is gone.
        return [out = out_](const std::string& problem) { out->push_back(problem); };
    }
    void Add(std::string problem) { out_->push_back(std::move(problem)); }

private:
    std::vector<std::string>* out_;
};

// The stage files: each one as the game reads it, the town's services, the
// monsters' models and brains. The arenas that read soundly, in order, with
// an empty slot for one that does not.
std::vector<bool> CheckStages(const BrainBuilder::BrainCounts& brains, Findings& findings) {
    const StageBuilder::StageFiles files = StageBuilder::ReadStageFiles(findings.Sink());
    std::vector<bool> sound;
    // True means that the stage file could be read, not that it has no problems: an unknown model
    // or brain is reported, yet the arena still counts as sound, so the stage table may refer to
    // it.
    const auto check = [&](const std::string& name, bool town) {
        JsonReader reader("stages/" + name, findings.Sink());
        const std::optional<StageFile> stage =
            reader.ReadFile() ? StageFile::Read(reader) : std::nullopt;
        // Adds no line of its own, since the reader has the sink to tell why it refused the file.
        if (!stage) {
            return false;
        }
        if (town && !stage->town) {
            findings.Add(reader.file() + ": the town has no 'town' (its healer, ability stand " +
                         "and gate)");
        }
        for (std::size_t i = 0; i < stage->monsters.size(); ++i) {
            const StageFile::Monster& monster = stage->monsters[i];
            const std::string who = reader.file() + ": 'npcs[" + std::to_string(i) + "]' ";
            if (!FighterModels::IsKnown(monster.CharacterNo)) {
                findings.Add(who + "has CharacterNo " + std::to_string(monster.CharacterNo) +
                             ", which is no monster's model");
            }
            // AINo is optional and counts from 1, so the count itself is still valid: with 3
            // monster brains, 3 passes and 4 is reported. A monster without one is skipped.
            if (monster.AINo && *monster.AINo > brains.monsters) {
                findings.Add(who + "has AINo " + std::to_string(*monster.AINo) + ", but " +
                             std::string(AIConfig::kFile) + " has " +
                             std::to_string(brains.monsters) + " monster brains");
            }
        }
        return true;
    };
    for (const std::string& arena : files.arenas) {
        // Pushes a slot even for an empty name, which keeps slot i matched to arena i + 1. The
        // name is tested first so that check does not try to open a file without a name.
        sound.push_back(!arena.empty() && check(arena, false));
    }
    if (files.town.empty()) {
        findings.Add(std::string(StageBuilder::kStageListFile) + ": there is no town");
    } else {
        // The result is dropped: the town is not among the numbered arenas, and only its findings
        // count.
        check(files.town, true);
    }
    return sound;
}

// The config files, each through the reader the game uses; the brains of
// the AI config counted.
BrainBuilder::BrainCounts CheckConfigs(const std::filesystem::path& dataFolder,
                                       Findings& findings) {
    // The config objects are temporaries: the values are loaded only to make the readers report,
    // then thrown away.
    GameConfig().LoadValues(findings.Sink());
    GamePlayConfig().LoadValues(findings.Sink());
    BrainBuilder::BrainCounts brains;
    JsonReader ai(std::string(AIConfig::kFile), findings.Sink());
    // The root is looked at only after a successful read. If the file fails, the counts keep their
    // initial values.
    if (ai.ReadFile() && ai.Root().IsObject(true)) {
        AIConfig().ReadValues(ai.Root());
        brains = BrainBuilder::ReadTemplates(ai.Root());
    }
    JsonReader sound(std::string(SoundBuilder::kConfigFile), findings.Sink());
    if (sound.ReadFile()) {
        // Scratch targets that ReadConfig needs to write into; they end with this block.
        SoundManager manager;
        SoundBuilder::Volumes volumes;
        SoundBuilder::ReadConfig(sound.Root(), manager, volumes);
    }
    // Tells which key is wrong, never a key itself.
    ProfileKeys::Read(dataFolder / ProfileKeys::kFile, findings.Sink());
    // Takes a full path, as its neighbours do, while the readers above get a bare file name and
    // rely on the folder set in Check.
    RankSettings::Read(dataFolder / RankSettings::kFile, findings.Sink());
    BannerSettings::Read(dataFolder / BannerSettings::kFile, findings.Sink());
    return brains;
}

// What the tables name in the other files: the arena of every step, the bot
// brain of every line-up.
void CheckReferences(const std::vector<bool>& arenas, const BrainBuilder::BrainCounts& brains,
                     Findings& findings) {
    TableManager tables;
    // Silences this second load of the tables, whose own problems CheckGameData has already
    // gathered; otherwise they would be listed twice. It has to be set before LoadGameTable.
    tables.SetProblemSink([](const std::string&) {});
    tables.LoadGameTable({});
    const std::string stageTable = std::string(TableManager::kStageListFile) + ".csv: ";
    for (const auto& [stageNo, steps] : tables.StageList) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int arena = steps[i].MapIndex;
            const std::string where =
                "stage " + std::to_string(stageNo) + " step " + std::to_string(i + 1);
            // MapIndex counts from 1: with four arenas, 4 looks at slot 3 and 5 is reported here.
            // This test comes first because the lookup in the next branch would otherwise reach
            // past the end.
            if (arena > static_cast<int>(arenas.size())) {
                findings.Add(stageTable + where + " plays on arena " + std::to_string(arena) +
                             ", but " + std::string(StageBuilder::kStageListFile) + " lists " +
                             std::to_string(arenas.size()) + " arenas");
            } else if (!arenas[static_cast<std::size_t>(arena - 1)]) {
                findings.Add(stageTable + where + " plays on arena " + std::to_string(arena) +
                             ", whose stage file is refused (see above)");
            }
        }
    }
    const std::string lineUps = std::string(TableManager::kEnemyLvFile) + ".csv: ";
    for (const auto& [stageNo, steps] : tables.EnemyAllocList) {
        for (const auto& [stepNo, candidates] : steps) {
            for (const TableCharacterEnemyInfo& lineUp : candidates) {
                if (lineUp.AIIndex > brains.bots) {
                    findings.Add(lineUps + "stage " + std::to_string(stageNo) + " step " +
                                 std::to_string(stepNo) + ": AIIndex " +
                                 std::to_string(lineUp.AIIndex) + " is no bot brain (" +
                                 std::string(AIConfig::kFile) + " has " +
                                 std::to_string(brains.bots) + ")");
                    // One line a step is enough. This leaves only the loop over the candidates;
                    // the next step is still checked.
                    break;
                }
            }
        }
    }
}

}  // namespace

std::vector<std::string> ContentCheck::Check(const std::filesystem::path& dataFolder) {
    std::vector<std::string> found = CheckGameData(dataFolder);
    Findings findings(found);
    // The data folder is a setting shared by the whole process, so it is remembered here and
    // restored below for whatever the caller reads next.
    const std::filesystem::path previousFolder = CSVReader::GetDataFolder();
    // The readers read the game's data folder: this one, for now.
    CSVReader::SetDataFolder(dataFolder);
    const BrainBuilder::BrainCounts brains = CheckConfigs(dataFolder, findings);
    const std::vector<bool> arenas = CheckStages(brains, findings);
    CheckReferences(arenas, brains, findings);
    CSVReader::SetDataFolder(previousFolder);
    return found;
}

int ContentCheck::Run(const std::filesystem::path& dataFolder) {
    const std::vector<std::string> problems = Check(dataFolder);
    for (const std::string& problem : problems) {
        std::cout << problem << '\n';
    }
    if (problems.empty()) {
        std::cout << "The tables, stage files and config files in " << dataFolder.string()
                  << " are sound.\n";
        return 0;
    }
    std::cout << problems.size() << (problems.size() == 1 ? " problem" : " problems")
              << " in the data of " << dataFolder.string() << ".\n";
    // 1 however many problems there are: a count used as exit status would wrap on systems that
    // keep eight bits, and 256 problems would look like success.
    return 1;
}

}  // namespace gemfall
