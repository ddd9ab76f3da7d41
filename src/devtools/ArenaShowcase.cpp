/*
 * Fills an arena stage with the player's fighter, bots and monsters and keeps them fighting. Begin
 * puts the match into its play state, makes the fighters and sets the time at which Update starts
 * them. From then on Update brings the dead back after a delay and reopens the battle area once it
 * has shrunk. OnDie, reached through the match's death callback, queues those respawns and may
 * drop a heal item. EndFight stops the fighters and sets the match to its end state.
 */
#include "devtools/ArenaShowcase.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "content/FighterBuilder.h"
#include "content/FighterFactory.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "devtools/ShowcaseFighterDriver.h"
#include "fighter/NPCCharacter.h"
#include "fighter/PlayCharacter.h"
#include "match/DropItem.h"
#include "match/GameConfig.h"
#include "match/GamePlayManager.h"
#include "match/StageInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace gemfall {

namespace {

constexpr int kFighterModels = 8;

// Starting skills of some bots, by bot number, so that side and back throws
// are seen from the first throw on.
struct StartingSkills {
    // Bots count from 1, since index 0 is the player; an entry for a bot that is not made has no
    // effect.
    int bot;
    SkillType first;
    SkillType second;
};
constexpr StartingSkills kStartingSkills[] = {
    {2, SkillType::weaponThrowSide, SkillType::weaponDistance},
    {4, SkillType::weaponThrowBack, SkillType::reloadSpeed},
    {6, SkillType::weaponThrowSide, SkillType::weaponThrowBack},
};

}  // namespace

void ArenaShowcase::Begin(StageInfo& stage) {
    TableManager& tables = TableManager::instance();
    // A missing fighter 1 is taken to mean that the tables are not loaded yet; tables already
    // loaded are left as they are.
    if (tables.GetCharacterInfo(1) == nullptr) {
        tables.LoadGameTable({});
    }
    stage_ = &stage;
    // Has to come before the fighters are made: it sets factory_, from which MakeObject builds
    // them.
    SetUpMatch();

    // The player is counted even with no bots, and a negative botCount counts as none.
    const int fighterCount = 1 + std::max(0, botCount);
    const std::vector<glm::vec3> starts = stage.GetPlayerSpawnZoneList(fighterCount);
    const auto monsterCount = static_cast<int>(monsterNos.size());
    const std::vector<glm::vec3> lairs = stage.GetNPCSpawnZoneList(monsterCount);
    fighters_.reserve(static_cast<std::size_t>(fighterCount + monsterCount));
    respawns_.reserve(fighters_.capacity());
    // The stage may give fewer places than asked for; the fighters without a place are then left
    // out.
    for (int index = 0; index < fighterCount && index < static_cast<int>(starts.size()); ++index) {
        // Numbers 1 to 8 are dealt in turn: index 0 gets 1, index 7 gets 8 and index 8 gets 1
        // again.
        const int characterNo = 1 + index % kFighterModels;
        Bring(MakeFighter(index, characterNo, starts[static_cast<std::size_t>(index)], stage));
    }
    for (int i = 0; i < monsterCount && i < static_cast<int>(lairs.size()); ++i) {
        // Monsters are numbered after the fighters asked for: with 7 bots, fighters take 0 to 7
        // and the first monster is 8.
        const int index = fighterCount + i;
        Bring(MakeMonster(index, monsterNos[static_cast<std::size_t>(i)],
                          lairs[static_cast<std::size_t>(i)], stage));
    }
    readyAt_ = Time::time() + readyDelay;
    Log::Info("Arena showcase: ", fighters_.size(), " fighters on ", stage.stageName);
}

void ArenaShowcase::SetUpMatch() {
    GamePlayManager* match = GamePlayManager::instance();
    if (match == nullptr) {
        return;
    }
    // The fighters come from the match's own fighter builder when it has one.
    FighterFactory* factory = match->gameObject().GetComponent<FighterFactory>();
    if (factory == nullptr) {
        factory = &gameObject().AddComponent<FighterFactory>();
    }
    factory_ = factory;
    match->currentState = GamePlayState::play;
    // Not the first stage: the player's fighter takes full damage like the rest.
    match->currentStageNo = 2;
    // Deaths are the showcase's: the match leaves them alone outside its
    // own mode and only tells the showcase.
    match->gameInfo.gameMode = GameMode::BattleRoyal;
    // The match keeps the callback and may call it after the showcase is gone; the reference then
    // gives null and the death is ignored.
    const ObjectRef<ArenaShowcase> self(this);
    match->onCharacterDie = [self](PlayCharacter& fighter, int /*enemyIndex*/) {
        if (ArenaShowcase* showcase = self.Get()) {
            showcase->OnDie(fighter);
        }
    };

    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayBGPlay();
    }
}

// Gives the object a fighter lives on. For index 0 an existing player's fighter is returned
// whatever characterNo says; otherwise the builder's template is instantiated, under CharacterRed
// when the match has one.
GameObject& ArenaShowcase::MakeObject(int playerIndex, int characterNo) {
    GamePlayManager* match = GamePlayManager::instance();
    if (playerIndex == 0 && match != nullptr) {
        // The match's one player's fighter, kept from match to match.
        if (PlayCharacter* mine = match->GetMyCharacter()) {
            return mine->gameObject();
        }
    }
    GameObject* bots = match != nullptr ? match->CharacterRed.Get() : nullptr;
    return Object::Instantiate(factory_->builder().BuildTemplate(characterNo),
                               bots != nullptr ? &bots->transform() : nullptr);
}

// Prepares the player or a bot: the object is placed and activated, then the fighter gets its info
// before it is created and reset. It joins the match only when Bring is called with the result.
PlayCharacter& ArenaShowcase::MakeFighter(int playerIndex, int characterNo, const glm::vec3& at,
                                          StageInfo& stage) {
    GameObject& object = MakeObject(playerIndex, characterNo);
    object.SetName(playerIndex == 0 ? std::string("Player") : "Bot" + std::to_string(playerIndex));
    object.transform().SetPosition(at);
    object.SetActive(true);
    PlayCharacter& fighter = *object.GetComponent<PlayCharacter>();
    fighter.stage = &stage;

    auto info = std::make_shared<GamePlayCharacterInfo>();
    info->playerIndex = playerIndex;
    info->team = playerIndex == 0 ? PlayerID::blue : PlayerID::red;
    info->nickName = playerIndex == 0 ? "Player" : TableManager::instance().GetNickName();
    info->characterNo = characterNo;
    info->heightLock = true;
    info->abilityInfo.CharacterLv = 1;
    // Spreads the bots over in-match levels 1 to 3: bots 1, 2, 3 and 4 start at 2, 3, 1 and 2.
    info->abilityInfo.PlayLv = playerIndex == 0 ? 1 : 1 + playerIndex % 3;
    info->abilityInfo.AIIndex = 1;
    // Skill and SkillLv run in parallel, slot by slot. Fighters without an entry keep what a new
    // info record holds.
    for (const StartingSkills& skills : kStartingSkills) {
        if (skills.bot == playerIndex) {
            info->abilityInfo.Skill[0] = static_cast<int>(skills.first);
            info->abilityInfo.SkillLv[0] = 1;
            info->abilityInfo.Skill[1] = static_cast<int>(skills.second);
            info->abilityInfo.SkillLv[1] = 1;
        }
    }
    fighter.SetCharacterInfo(info);
    fighter.CreateCharacter(true);
    fighter.ResetCharacter(true);
    if (playerIndex == 0) {
        // Standing in for the skill choice on screen: the first offered.
        const ObjectRef<PlayCharacter> player(&fighter);
        fighter.hud.ShowSelectSkills = [player](const std::vector<SkillType>& offer) {
            // An empty offer is passed over, because front() needs at least one element.
            if (PlayCharacter* chooser = player.Get(); chooser != nullptr && !offer.empty()) {
                chooser->UseSkill(offer.front());
            }
        };
    }
    return fighter;
}

// The index is at least 1 here, as the player is always counted before the monsters, so MakeObject
// cannot hand out the player's own fighter.
PlayCharacter& ArenaShowcase::MakeMonster(int playerIndex, int characterNo, const glm::vec3& at,
                                          StageInfo& stage) {
    GameObject& object = MakeObject(playerIndex, characterNo);
    object.SetName("Monster" + std::to_string(characterNo));
    object.transform().SetPosition(at);
    object.SetActive(true);
    auto& monster = *object.GetComponent<NPCCharacter>();
    monster.stage = &stage;
    monster.SetNPCCharacterInfo(playerIndex);
    monster.ResetCharacter(true);
    return monster;
}

// Enters a prepared fighter or monster into the fight: it gets the match and a driver, is shown,
// and is listed here and in the match.
void ArenaShowcase::Bring(PlayCharacter& fighter) {
    GamePlayManager* match = GamePlayManager::instance();
    fighter.SetMatch(match);
    fighter.gameObject().AddComponent<ShowcaseFighterDriver>();
    fighter.Show();
    fighters_.emplace_back(&fighter);
    if (match != nullptr) {
        const ObjectRef<GameObject> entry(&fighter.gameObject());
        match->characterListAll.push_back(entry);
        match->characterListLive.push_back(entry);
        // Fighters on the npc side stay out of the player list but are in the lists of all and of
        // the living.
        if (fighter.GetTeamSide() != PlayerID::npc) {
            match->characterListPlayer.push_back(entry);
        }
        if (fighter.GetPlayerIndex() == 0) {
            match->CharacterMy = &fighter;
        }
    }
}

void ArenaShowcase::Update() {
    const double now = Time::time();
    // A negative readyAt_ means that no start is pending; resetting it makes the start happen once
    // per Begin.
    if (readyAt_ >= 0.0 && now >= readyAt_) {
        readyAt_ = -1.0;
        if (GamePlayManager* match = GamePlayManager::instance()) {
            match->gameStart = true;
        }
        for (const ObjectRef<PlayCharacter>& entry : fighters_) {
            if (PlayCharacter* fighter = entry.Get()) {
                // The player keeps what it had; the others start afresh.
                fighter->Ready(fighter->GetPlayerIndex() != 0);
            }
        }
    }
    if (StageInfo* stage = stage_.Get()) {
        ReopenBattleArea(*stage, now);
    }
    // `i` moves on only past an entry that stays. Erasing shifts the next entry into the same
    // slot, so with three due entries `i` remains 0 for three rounds.
    for (std::size_t i = 0; i < respawns_.size();) {
        if (respawns_[i].at > now) {
            ++i;
            continue;
        }
        // The entry of a fighter that no longer exists is erased as well, without being counted as
        // a respawn.
        if (PlayCharacter* fighter = respawns_[i].fighter.Get()) {
            fighter->StartRoutine(fighter->WaitRespawn());
            ++respawnCount_;
        }
        respawns_.erase(respawns_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Lets the area rest at its smallest before it opens again. The first call that finds the
// shrinking finished notes the time: with a rest of 5 seconds and a finish seen at 40, calls
// return early until 45.
void ArenaShowcase::ReopenBattleArea(StageInfo& stage, double now) {
    if (!stage.finishBattleAreaScale) {
        return;
    }
    if (smallestSince_ < 0.0) {
        smallestSince_ = now;
    }
    if (now - smallestSince_ < battleAreaRest) {
        return;
    }
    // The stage shows the area afresh at its full size on its next frame.
    smallestSince_ = -1.0;
    stage.startBattleAreaScale = false;
    stage.finishBattleAreaScale = false;
    // Raises playTime to the start time at least and never turns it back: with a start time of 30,
    // 20 becomes 30 and 50 stays.
    stage.playTime = std::max(stage.playTime, stage.battleAreaStartTime);
}

// Takes the fighter off the match's list of the living and queues its return. It stays in
// fighters_, since the same object comes back.
void ArenaShowcase::OnDie(PlayCharacter& fighter) {
    ++deathCount_;
    if (GamePlayManager* match = GamePlayManager::instance()) {
        std::erase(match->characterListLive, ObjectRef<GameObject>(&fighter.gameObject()));
    }
    respawns_.push_back({ObjectRef<PlayCharacter>(&fighter), Time::time() + respawnDelay});
    const GameConfig* config = GameConfig::Registered();
    // The setting works as a percentage: 30 drops an item on rolls 0 to 29, and 0 drops none.
    // Without a config nothing drops.
    if (config != nullptr && Random::Range(0, 100) < config->hpItemDropProb) {
        DropHealItem(fighter.transform().position());
    }
}

void ArenaShowcase::DropHealItem(const glm::vec3& at) {
    GamePlayManager* match = GamePlayManager::instance();
    SceneObjectPool* pool = SceneObjectPool::Registered();
    const GameObject* healTemplate = match != nullptr ? match->HPItem.Get() : nullptr;
    // healTemplate is also null when there is no match, so this test covers the use of `match`
    // further down.
    if (pool == nullptr || healTemplate == nullptr) {
        return;
    }
    GameObject& item = pool->GetItem(*healTemplate);
    // The item lies at height 0, whatever height the fighter died at.
    item.transform().SetPosition({at.x, 0.0f, at.z});
    if (DropItem* drop = item.GetComponent<DropItem>()) {
        drop->CreateItem();
    }
    match->createHPItemList.emplace_back(&item);
}

// Respawns and a pending start are cancelled first, so that a later Update neither revives a
// fighter nor starts the fight. The fighters stay listed in fighters_.
void ArenaShowcase::EndFight() {
    respawns_.clear();
    readyAt_ = -1.0;
    for (const ObjectRef<PlayCharacter>& entry : fighters_) {
        if (PlayCharacter* fighter = entry.Get()) {
            fighter->Stop();
            fighter->Clear();
        }
    }
    if (GamePlayManager* match = GamePlayManager::instance()) {
        match->currentState = GamePlayState::gameend;
    }
}

}  // namespace gemfall
