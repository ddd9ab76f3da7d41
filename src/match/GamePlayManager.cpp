/*
 * Runs one step of a stage from set-up to clearing. StartPlay checks the table row and the arena,
 * builds the fighters' data and hands it to GameInit, which makes the bots, sets up the monsters
 * and calls PlayReady to place everyone and start the countdown. WaitAndStart then opens play, and
 * UpdateCharacterSpawn lets refills in as places come free. Die records places and decides between
 * a respawn offer, more fighting and the end of the step. These steps share the fighter lists, so
 * ClearGameData sees to the fighters before it empties them.
 */
#include "match/GamePlayManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/PlayCameraController.h"
#include "controls/PlayController.h"
#include "core/SceneObjectPool.h"
#include "data/TableManager.h"
#include "fighter/NPCCharacter.h"
#include "match/DropItem.h"
#include "match/FootPrint.h"
#include "match/GameConfig.h"
#include "match/GamePlayConfig.h"
#include "match/StageInfo.h"
#include "match/StageList.h"
#include "platform/core/CloneMap.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"

namespace gemfall {

namespace {

// Takes a random entry out of `positions`.
glm::vec3 TakeRandom(std::vector<glm::vec3>& positions) {
    // An empty list gives the origin, so a caller with more fighters than spawn points still gets
    // a position. Otherwise the entry is removed, which keeps two fighters from drawing the same
    // one.
    if (positions.empty()) {
        return glm::vec3(0.0f);
    }
    // Range leaves out its upper bound: with 4 positions pick is 0 to 3, a valid index.
    const int pick = Random::Range(0, static_cast<int>(positions.size()));
    const glm::vec3 at = positions[static_cast<std::size_t>(pick)];
    positions.erase(positions.begin() + pick);
    return at;
}

// Analytics milestones of the first stage.
constexpr int kTraceFirstStep = 2;
constexpr int kTraceSecondStep = 4;

}  // namespace

// Gives null both for an entry whose object is gone and for an object without a PlayCharacter.
// characterListRed keeps the entries of fallen bots, so loops over the lists test this result
// before using it.
PlayCharacter* GamePlayManager::FighterOf(const ObjectRef<GameObject>& entry) {
    const GameObject* object = entry.Get();
    return object != nullptr ? object->GetComponent<PlayCharacter>() : nullptr;
}

// May be null; callers then fall back to values such as grade 1 and character 1, or skip the
// profile step.
UserDataManager* GamePlayManager::Profile() {
    return UserDataManager::Registered();
}

// The arena is set before the object is switched on, so whatever waking it sets off already finds
// the right one. stage may be null when no arena is current.
void GamePlayManager::Place(PlayCharacter& fighter, StageInfo* stage, const glm::vec3& at) {
    fighter.stage = ObjectRef<StageInfo>(stage);
    fighter.gameObject().SetActive(true);
    fighter.transform().SetPosition(at);
}

void GamePlayManager::Awake() {
    SceneSingleton::Awake();
    // MakeFootPrint uses footPrint without a test of its own, so this check has to come first.
    if (footPrint) {
        for (int i = 0; i < kFootPrintCount; ++i) {
            FootPrintList.emplace_back(&MakeFootPrint());
        }
    }
    // attackTarget serves as the pattern; attackTargetIns is the manager's own copy, hidden at
    // first.
    if (GameObject* marker = attackTarget.Get()) {
        GameObject& copy = Object::Instantiate(*marker, &transform());
        copy.SetActive(false);
        attackTargetIns = ObjectRef<GameObject>(&copy);
    }
}

void GamePlayManager::Start() {
    if (PlayController* controls = PlayController::Find()) {
        controls->OnSelectPadMode(!attackDirSyncMoveDir);
    }
}

void GamePlayManager::Update() {
    // Real time drives the slow-downs: game time runs slower with them and stands still at speed
    // 0, so a hold measured by it could not run out.
    timeScale.Update(Time::unscaledTime());
}

void GamePlayManager::OnDestroy() {
    // A match that goes with its scene must not leave the clock slowed.
    timeScale.ReleaseAll();
    SceneSingleton::OnDestroy();
}

// A cloned manager must work on the cloned objects, so these references go through the map; a new
// member of this kind needs its line here too. The fighter lists are left out because GameInit
// builds them afresh for a step.
void GamePlayManager::OnCloned(const CloneMap& map) {
    CharacterRed = map.Remap(CharacterRed);
    CharacterMy = map.Remap(CharacterMy);
    characterTemplate = map.Remap(characterTemplate);
    DropItem = map.Remap(DropItem);
    HPItem = map.Remap(HPItem);
    footPrint = map.Remap(footPrint);
    attackTarget = map.Remap(attackTarget);
    attackTargetIns = map.Remap(attackTargetIns);
}

// footPrint must be set, as Awake checks before calling. The callback holds a pointer to this
// manager, and the print is made as a child of the manager's transform.
GameObject& GamePlayManager::MakeFootPrint() {
    GameObject& copy = Object::Instantiate(*footPrint.Get(), &transform());
    copy.SetActive(false);
    if (FootPrint* print = copy.GetComponent<FootPrint>()) {
        print->releaseFootPrint = [this](FootPrint& released) { ReleaseFootPrint(released); };
    }
    return copy;
}

// The boundary goes in before SetCamera, so the new arena's limits are known when the camera takes
// up the fighter. A null stage leaves the boundary as it was.
void GamePlayManager::FollowWithCamera(const StageInfo* stage) {
    PlayCharacter* my = CharacterMy.Get();
    PlayCameraController* follow = PlayCameraController::Find();
    if (my == nullptr || follow == nullptr) {
        return;
    }
    if (stage != nullptr) {
        follow->SetStageBoundary(*stage);
    }
    my->SetCamera();
}

// Die switches the controls off when the player's fighter falls, and Respawned switches them on
// again.
void GamePlayManager::SetControlsOn(bool on) {
    PlayController* controls = PlayController::Find();
    if (controls == nullptr) {
        return;
    }
    if (!on) {
        controls->Stop();
    }
    controls->SetEnable(on);
}

StageInfo* GamePlayManager::CurrentStage() const {
    const StageList* stages = StageList::instance();
    return stages != nullptr ? stages->GetCurrentStage() : nullptr;
}

// An empty string means the step can start; otherwise the text says why not. The row is checked
// before the arena because MapIndex comes from it. StartPlay relies on this answer when it uses
// the row and the StageList without tests.
std::string GamePlayManager::CannotStart(int stageNo, int step) const {
    const TableManager& tables = TableManager::instance();
    const TableStageInfo* row = tables.GetStageInfo(stageNo, step);
    if (row == nullptr) {
        const int steps = tables.GetStageStepCount(stageNo);
        if (steps == 0) {
            return "there is no stage " + std::to_string(stageNo) + " in the stage table";
        }
        // Asking for step 2 of a stage 3 with a single step gives "stage 3 has 1 step, no step 2".
        return "stage " + std::to_string(stageNo) + " has " + std::to_string(steps) +
               (steps == 1 ? " step" : " steps") + ", no step " + std::to_string(step);
    }
    const StageList* stages = StageList::instance();
    if (stages == nullptr) {
        return "the scene has no arenas";
    }
    // MapIndex counts from 1: arena 3 is stageList[2]. IsStageInfo is asked first, so the list is
    // not indexed when it says no.
    if (!stages->IsStageInfo(row->MapIndex) ||
        !stages->stageList[static_cast<std::size_t>(row->MapIndex - 1)]) {
        return "its arena " + std::to_string(row->MapIndex) +
               " is not there (its stage file is missing or was refused when the game started)";
    }
    return {};
}

void GamePlayManager::StartPlay(int stageNo, int step) {
    // This comes before the step's numbers are set: a refusal leaves currentStageNo and
    // currentStageStep as they were.
    if (const std::string why = CannotStart(stageNo, step); !why.empty()) {
        Log::Error("Stage ", stageNo, " step ", step, " cannot start: ", why);
        currentState = GamePlayState::gameend;
        // A later step leaves the town the player stands in.
        if (step > 1) {
            ExitPlay();
        }
        View().MatchCannotStart(why);
        return;
    }
    ReturnHPItems();
    currentStageNo = stageNo;
    currentStageStep = step;
    gamePauseShowAds = false;
    // Renews the respawn offer, which CheckRespawn uses up: one for each step.
    respawnEnable = true;
    View().ResetHUD();

    const TableManager& tables = TableManager::instance();
    const TableStageInfo& row = *tables.GetStageInfo(stageNo, step);
    // Has to come before GameInit, which takes the monsters and spawn points from the current
    // arena.
    StageList::instance()->LoadStage(row.MapIndex);

    GamePlayInfo info;
    // Both counts include the player, who has index 0: with EnemyCount 5 the loop below makes bots
    // 1 to 4.
    info.startPlayerCount = row.EnemyCount;
    info.totalPlayerCount = row.TotalEnemyCount;
    info.gameMode = GameMode::Collectors;
    GamePlayCharacterInfo& my = *info.characterMy;
    const UserDataManager* profile = Profile();
    my.grade = profile != nullptr ? profile->GetGrade() : 1;
    my.nickName = profile != nullptr ? profile->GetNickName() : std::string();
    my.team = PlayerID::blue;
    my.playerIndex = 0;
    my.heightLock = true;
    my.characterNo = profile != nullptr ? profile->GetCurrentCharacterNo() : 1;
    const UserCharacterInfo* owned =
        profile != nullptr ? profile->GetCharacterInfo(my.characterNo) : nullptr;
    my.abilityInfo.CharacterLv = owned != nullptr ? owned->lv : 1;

    // Counts the fighters that have entered the step, not those alive: Die does not lower it, and
    // CreateNewCharacter raises it with each refill.
    activeCharacterCount = info.startPlayerCount;
    for (int i = 1; i < row.EnemyCount; ++i) {
        std::shared_ptr<GamePlayCharacterInfo> bot = CreateEnemyInfo(my.grade);
        bot->playerIndex = i;
        // A table entry replaces the bot's abilityInfo whole; without one the bot keeps the
        // record's defaults.
        if (const TableCharacterEnemyInfo* strength = tables.GetEnemyAllocInfo(stageNo, step)) {
            bot->abilityInfo = *strength;
        }
        info.characterListEnemy.push_back(std::move(bot));
    }
    GameInit(info);
    SetAttackTarget(nullptr);
}

std::shared_ptr<GamePlayCharacterInfo> GamePlayManager::CreateEnemyInfo(int grade) const {
    const TableManager& tables = TableManager::instance();
    auto info = std::make_shared<GamePlayCharacterInfo>();
    // Three to five draws without putting back; the last one counts.
    std::vector<int> models;
    // An empty table still yields model 1, so front() below has an entry to read.
    for (int no = 1; no <= std::max(1, static_cast<int>(tables.CharacterList.size())); ++no) {
        models.push_back(no);
    }
    const int draws = Random::Range(3, 6);
    info->characterNo = models.front();
    for (int d = 0; d < draws && !models.empty(); ++d) {
        const int pick = Random::Range(0, static_cast<int>(models.size()));
        info->characterNo = models[static_cast<std::size_t>(pick)];
        models.erase(models.begin() + pick);
    }
    // Grades lie around the given one: at grade 15 with 50 rows in LvExpList, low is 5 and high
    // 25, and Range gives 5 to 24. At grade 4, low stops at 1. When the table leaves no room above
    // low, low is taken without a draw.
    const int low = std::max(1, grade - 10);
    const int high = std::min(grade + 10, static_cast<int>(tables.LvExpList.size()));
    info->grade = high > low ? Random::Range(low, high) : low;
    info->nickName = tables.GetNickName();
    info->team = PlayerID::red;
    info->heightLock = true;
    return info;
}

// Returns null when the template is gone or has no PlayCharacter, so callers must test the result.
// They pass resetLevel as true on the first step of a stage and false on later ones.
PlayCharacter* GamePlayManager::MakeBot(const std::shared_ptr<GamePlayCharacterInfo>& info,
                                        bool resetLevel) {
    GameObject* made = characterTemplate.Get();
    if (made == nullptr) {
        Log::Warning("The match has no fighter template to make bots from");
        return nullptr;
    }
    GameObject* parent = CharacterRed.Get();
    GameObject& object =
        Object::Instantiate(*made, parent != nullptr ? &parent->transform() : nullptr);
    object.SetActive(true);
    PlayCharacter* bot = object.GetComponent<PlayCharacter>();
    if (bot == nullptr) {
        Log::Warning("The match's fighter template has no PlayCharacter");
        Object::Destroy(object);
        return nullptr;
    }
    // The same order as for the player's fighter in GameInit: match and data first, then
    // CreateCharacter, then ResetCharacter.
    bot->SetMatch(this);
    bot->SetCharacterInfo(info);
    bot->CreateCharacter(true);
    bot->ResetCharacter(resetLevel);
    return bot;
}

void GamePlayManager::GameInit(const GamePlayInfo& info) {
    // A copy, but the fighter records inside are shared pointers, so info and gameInfo refer to
    // the same ones.
    gameInfo = info;
    currentState = GamePlayState::ready;
    characterListRed.clear();
    characterListLive.clear();
    characterListAll.clear();
    characterListPlayer.clear();
    const bool firstStep = currentStageStep == 1;

    PlayCharacter* my = CharacterMy.Get();
    if (my != nullptr) {
        my->SetMatch(this);
        my->gameObject().SetActive(false);
        const ObjectRef<GameObject> entry(&my->gameObject());
        characterListLive.push_back(entry);
        characterListAll.push_back(entry);
        characterListPlayer.push_back(entry);
        // On later steps the player's fighter keeps the record it already has, so what that holds
        // carries over through the stage; only heightLock is set again.
        if (firstStep || !my->GetCharacterInfo()) {
            my->SetCharacterInfo(gameInfo.characterMy);
        } else {
            my->GetCharacterInfo()->heightLock = true;
        }
    }

    // Bots are made as children of CharacterRed, so the old ones must go before MakeBot adds new
    // ones. Counting down keeps the indices still to visit valid even if a child leaves the list
    // at once.
    if (GameObject* red = CharacterRed.Get()) {
        for (int i = red->transform().childCount() - 1; i >= 0; --i) {
            Object::Destroy(red->transform().GetChild(i).gameObject());
        }
    }
    for (const auto& entry : gameInfo.characterListEnemy) {
        PlayCharacter* bot = MakeBot(entry, firstStep);
        if (bot == nullptr) {
            continue;
        }
        // Bots wait switched off until PlayReady places them.
        bot->gameObject().SetActive(false);
        const ObjectRef<GameObject> object(&bot->gameObject());
        characterListRed.push_back(object);
        characterListLive.push_back(object);
        characterListAll.push_back(object);
        characterListPlayer.push_back(object);
    }

    characterListNPC.clear();
    // Monsters join characterListNPC and characterListAll but not characterListLive, so they
    // neither keep a step open in Die nor fill a place that a refill could take.
    if (const StageInfo* stage = CurrentStage()) {
        int k = 0;
        for (const ObjectRef<GameObject>& entry : stage->GetNPCList()) {
            GameObject* object = entry.Get();
            auto* monster = object != nullptr ? object->GetComponent<NPCCharacter>() : nullptr;
            if (monster == nullptr) {
                continue;
            }
            object->SetActive(true);
            monster->SetMatch(this);
            // After every index a bot of this step can get, refills included,
            // so that a monster's blow is never taken for a bot's.
            monster->SetNPCCharacterInfo(gameInfo.totalPlayerCount + k + 1);
            monster->ResetCharacter(true);
            object->SetActive(false);
            characterListNPC.push_back(entry);
            characterListAll.push_back(entry);
            ++k;
        }
    }
    // Every fighter of the step has its room before play: refills join
    // without the lists growing.
    const auto everyone =
        static_cast<std::size_t>(std::max(gameInfo.totalPlayerCount, 0)) + characterListNPC.size();
    for (auto* list :
         {&characterListRed, &characterListLive, &characterListAll, &characterListPlayer}) {
        list->reserve(everyone);
    }
    PrepareRefills(firstStep);

    startRecording = false;
    gameEndReady = false;
    gameEndAlmost = false;
    // Kills and resultRank run over the whole stage, so only its first step clears them;
    // stepPlaces below belongs to a single step.
    if (firstStep) {
        myKillCount = 0;
        resultRank.clear();
    }
    sendRank = false;
    recvRank = false;
    dieCharacterCount = 0;
    stepPlaces.clear();
    View().InitPlay();

    // The player's fighter is built on the first step and kept for the later ones. It is switched
    // on just for this and off again; Place wakes it for play.
    if (firstStep && my != nullptr) {
        my->gameObject().SetActive(true);
        my->CreateCharacter(true);
        my->ResetCharacter(true);
        my->gameObject().SetActive(false);
    }
    ReservePools();
    PlayReady();
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayBGPlay();
    }
    if (UserDataManager* profile = Profile(); profile != nullptr && currentStageNo == 1) {
        if (currentStageStep == 1) {
            profile->SetTraceState(kTraceFirstStep);
        } else if (currentStageStep == 2) {
            profile->SetTraceState(kTraceSecondStep);
        }
    }
}

void GamePlayManager::PlayReady() {
    StageInfo* stage = CurrentStage();
    std::vector<glm::vec3> positions;
    // One position for the player and one for each bot. If the arena gives fewer, TakeRandom puts
    // the rest at the origin.
    if (stage != nullptr) {
        positions = stage->GetPlayerSpawnZoneList(static_cast<int>(characterListRed.size()) + 1);
    }
    PlayCharacter* my = CharacterMy.Get();
    if (my != nullptr) {
        Place(*my, stage, TakeRandom(positions));
    }
    for (const ObjectRef<GameObject>& entry : characterListRed) {
        if (PlayCharacter* bot = FighterOf(entry)) {
            Place(*bot, stage, TakeRandom(positions));
        }
    }
    std::vector<glm::vec3> npcPositions;
    if (stage != nullptr) {
        npcPositions = stage->GetNPCSpawnZoneList(static_cast<int>(characterListNPC.size()));
    }
    for (const ObjectRef<GameObject>& entry : characterListNPC) {
        if (PlayCharacter* monster = FighterOf(entry)) {
            Place(*monster, stage, TakeRandom(npcPositions));
        }
    }
    if (stage != nullptr) {
        stage->StartPlay();
    }
    FollowWithCamera(stage);
    // Stopping the old countdown first keeps two from running when a step begins before the last
    // countdown has ended.
    startGameWaitCo.Stop();
    startGameWaitCo = StartRoutine(WaitAndStart());
}

// SetReady gets 1 at once, 2 after one second and 3 after two, when play opens. The fighters are
// shown from the start but get Ready only at the end.
Routine GamePlayManager::WaitAndStart() {
    View().SetReady(1);
    PlayCharacter* my = CharacterMy.Get();
    if (my != nullptr) {
        my->Stop();
        my->Show();
    }
    for (const auto* list : {&characterListNPC, &characterListRed}) {
        for (const ObjectRef<GameObject>& entry : *list) {
            if (PlayCharacter* fighter = FighterOf(entry)) {
                fighter->Show();
            }
        }
    }
    co_await WaitSeconds(1.0f);

    View().SetAliveCount(gameInfo.totalPlayerCount - dieCharacterCount);
    if (StartGameClip && SoundManager::IsInstance()) {
        SoundManager::instance()->PlayEffectSound(StartGameClip, 0);
    }
    View().SetReady(2);
    co_await WaitSeconds(1.0f);

    View().SetReady(3);
    currentState = GamePlayState::play;
    // Looked up again, since the fighter could have gone during the two waits.
    my = CharacterMy.Get();
    if (PlayController* controls = PlayController::Find()) {
        controls->SetCharacter(my);
    }
    for (const ObjectRef<GameObject>& entry : characterListAll) {
        if (PlayCharacter* fighter = FighterOf(entry)) {
            fighter->Ready(fighter != my);
        }
    }
    gameStart = true;
    showIndicator = false;
    // One spawn loop at a time: a second would let in refills twice as fast.
    spawnCheckCo.Stop();
    spawnCheckCo = StartRoutine(UpdateCharacterSpawn());
}

// Admits at most one refill a second. With 5 at the start and 12 in all, a fallen bot leaves 4 in
// the live list, so a refill joins; after 7 refills the entered count is 12 and no more follow.
Routine GamePlayManager::UpdateCharacterSpawn() {
    while (true) {
        co_await WaitSeconds(1.0f);
        // A step that ended takes no one in: a refill due in the second
        // after the last fall joined a cleared step and stood in its town.
        if (currentState == GamePlayState::play &&
            activeCharacterCount < gameInfo.totalPlayerCount &&
            static_cast<int>(characterListLive.size()) < gameInfo.startPlayerCount) {
            CreateNewCharacter();
        }
    }
}

// Refills draw their grade around the profile's GetCharacterLvAvg, while the bots made in
// StartPlay draw theirs around the player's grade.
std::shared_ptr<GamePlayCharacterInfo> GamePlayManager::CreateRefillInfo(int playerIndex) const {
    const UserDataManager* profile = Profile();
    std::shared_ptr<GamePlayCharacterInfo> info =
        CreateEnemyInfo(profile != nullptr ? profile->GetCharacterLvAvg() : 1);
    info->playerIndex = playerIndex;
    if (const TableCharacterEnemyInfo* strength =
            TableManager::instance().GetEnemyAllocInfo(currentStageNo, currentStageStep)) {
        info->abilityInfo = *strength;
    }
    return info;
}

void GamePlayManager::PrepareRefills(bool firstStep) {
    characterListRefill.clear();
    // A difference of zero or less prepares none, and refills beyond kMaxPreparedRefills are made
    // on demand by CreateNewCharacter. With 5 at the start and 12 in all, the 7 refills get
    // indices 6 to 12, and the monsters begin at 13.
    const int refills =
        std::min(gameInfo.totalPlayerCount - gameInfo.startPlayerCount, kMaxPreparedRefills);
    characterListRefill.reserve(static_cast<std::size_t>(std::max(refills, 0)));
    for (int i = 0; i < refills; ++i) {
        // The i-th refill joins when i have joined before it.
        PlayCharacter* bot =
            MakeBot(CreateRefillInfo(gameInfo.startPlayerCount + i + 1), firstStep);
        // Stops instead of skipping: CreateNewCharacter looks for the i-th refill at position i,
        // and a gap would shift the later ones away from their indices.
        if (bot == nullptr) {
            return;
        }
        bot->Prepare();
        bot->gameObject().SetActive(false);
        characterListRefill.emplace_back(&bot->gameObject());
    }
}

void GamePlayManager::CreateNewCharacter() {
    PlayCharacter* bot = nullptr;
    // The entered count starts at startPlayerCount, so the first refill takes entry 0; with 5 at
    // the start and 7 entered, next is 2.
    const auto next = static_cast<std::size_t>(activeCharacterCount - gameInfo.startPlayerCount);
    if (next < characterListRefill.size()) {
        bot = FighterOf(characterListRefill[next]);
    }
    if (bot != nullptr) {
        bot->gameObject().SetActive(true);
    } else {
        bot = MakeBot(CreateRefillInfo(activeCharacterCount + 1), currentStageStep == 1);
    }
    // The entered count is not raised here, so the spawn loop tries again a second later.
    if (bot == nullptr) {
        return;
    }
    const ObjectRef<GameObject> object(&bot->gameObject());
    characterListRed.push_back(object);
    characterListLive.push_back(object);
    characterListAll.push_back(object);
    characterListPlayer.push_back(object);
    if (StageInfo* stage = CurrentStage()) {
        Place(*bot, stage, stage->GetPlayerSpawnPostion());
    }
    bot->Show();
    bot->Ready(true);
    ++activeCharacterCount;
}

void GamePlayManager::Die(PlayCharacter& character, int enemy) {
    // A fall while SetAICharacterPause holds the match is dropped whole: the fighter stays in the
    // live list and no place is recorded.
    if (gamePauseShowAds) {
        Log::Info("ShowAD Ing");
        return;
    }
    // The callback hears of the fall in either mode, and before the live list changes.
    if (onCharacterDie) {
        onCharacterDie(character, enemy);
    }
    if (gameInfo.gameMode != GameMode::Collectors) {
        return;
    }
    const ObjectRef<GameObject> dead(&character.gameObject());
    std::erase(characterListLive, dead);

    // The player's fighter is index 0 even where no scene names it.
    PlayCharacter* my = CharacterMy ? CharacterMy.Get() : GetPlayCharacter(0);
    PlayCharacter* killer = nullptr;
    // Index 0 is the player, whose kills of monsters count too. Other killers are sought among the
    // bots, so a monster's index finds nobody and no kill line is shown.
    if (enemy == 0) {
        killer = my;
        ++myKillCount;
    } else {
        for (const ObjectRef<GameObject>& entry : characterListRed) {
            PlayCharacter* bot = FighterOf(entry);
            if (bot != nullptr && bot->GetPlayerIndex() == enemy) {
                killer = bot;
                break;
            }
        }
    }
    const bool monster = character.GetTeamSide() == PlayerID::npc;
    // Read where they are: a fall in play copies no names.
    static const std::string kNoName;
    const auto nameOf = [](const PlayCharacter& fighter) -> const std::string& {
        return fighter.GetCharacterInfo() ? fighter.GetCharacterInfo()->nickName : kNoName;
    };
    if (killer != nullptr && !monster) {
        View().SetKillInfo(nameOf(*killer), nameOf(character));
    }
    if (&character == my || character.GetPlayerIndex() == 0) {
        // The fall has its moment: the camera closes in where it happened,
        // and the controls go until the fighter is back.
        const GamePlayConfig* config = GamePlayConfig::instance();
        if (PlayCameraController* camera = PlayCameraController::Find();
            camera != nullptr && config != nullptr) {
            camera->CloseIn(character.transform().position(), config->deathCameraShare,
                            config->deathCameraTime);
        }
        SetControlsOn(false);
        // Monsters' deaths count toward the place too, so with monsters on
        // the arena the count alone could rank a fallen player first (or
        // below it); someone else is still standing, so second is the best.
        myRank = std::max(kBestPlaceAfterAFall, gameInfo.totalPlayerCount - dieCharacterCount);
        // With 10 in all and 3 fallen before, the player is 7th. dieCharacterCount is not raised,
        // as the fighter may still come back.
        RecordPlace(character, myRank);
        CheckRespawn();
        SetAttackTarget(nullptr);
        return;
    }

    if (!monster) {
        // Taken before the count is raised: with 10 in all and 3 fallen, this fighter is 7th and 6
        // remain afterwards. Monsters raise the count as well, so the lower limit keeps a place
        // from falling below 1.
        RecordPlace(character, std::max(gameInfo.totalPlayerCount - dieCharacterCount, 1));
    }
    ++dieCharacterCount;
    View().SetAliveCount(gameInfo.totalPlayerCount - dieCharacterCount);
    // Kept now because the healing item further down needs it after the fighter has been handed to
    // Destroy.
    const glm::vec3 at = character.transform().position();
    // The fallen fighter has already left the live list, so one entry means one is standing. This
    // branch does not destroy the fallen bot; it stays in characterListRed, where
    // ClearStepFighters finds it.
    if (characterListLive.size() == 1) {
        GameEnd(true);
    } else {
        if (monster) {
            std::erase(characterListNPC, dead);
        } else {
            std::erase(characterListAll, dead);
            std::erase(characterListPlayer, dead);
        }
        if (killer != nullptr && killer == my && !monster) {
            View().SetKillUserInfo(nameOf(*killer), nameOf(character));
        }
        // Its healing glow, status effects and bar go back before it goes.
        character.Clear();
        Object::Destroy(character.gameObject());
    }
    const GameConfig* config = GameConfig::instance();
    // Range gives 0 to 99: at 30 percent the values 0 to 29 drop an item, 0 percent drops none and
    // 100 percent passes every draw.
    if (gameInfo.totalPlayerCount - dieCharacterCount >= kHealDropMinAlive && config != nullptr &&
        Random::Range(0, 100) < config->hpItemDropProb) {
        DropHPItem(at);
    }
}

void GamePlayManager::DropHPItem(const glm::vec3& at) {
    GameObject* heal = HPItem.Get();
    SceneObjectPool* pool = SceneObjectPool::Registered();
    if (heal == nullptr || pool == nullptr) {
        return;
    }
    GameObject& item = pool->GetItem(*heal);
    item.transform().SetPosition(at);
    item.SetActive(true);
    // The word class is needed: inside this class DropItem names the member and hides the type.
    if (auto* drop = item.GetComponent<class DropItem>()) {
        drop->CreateItem();
    }
    // Remembered so that ReturnHPItems can give it back when the step is cleared or the next one
    // starts.
    createHPItemList.emplace_back(&item);
}

void GamePlayManager::Respawned(PlayCharacter& character) {
    const ObjectRef<GameObject> entry(&character.gameObject());
    // A second entry for the same fighter would make the live list one too long, and Die would
    // miss the moment when one fighter is left.
    if (std::find(characterListLive.begin(), characterListLive.end(), entry) ==
        characterListLive.end()) {
        characterListLive.push_back(entry);
    }
    if (&character == CharacterMy.Get()) {
        // The camera follows again from where it closed in.
        character.SetCamera();
        SetControlsOn(true);
    }
}

void GamePlayManager::CheckRespawn() {
    // The player's fighter is already out of the live list, so a size of 2 means two others stand.
    // With fewer, or with the offer used up, the step ends as lost.
    if (!respawnEnable || characterListLive.size() < 2) {
        GameEnd(false);
        return;
    }
    // Used up by making the offer, whatever the answer.
    respawnEnable = false;
    View().SetGamePauseFlag(false);
    View().OpenRespawnOffer(1, 0, [this](int answer) {
        View().SetGamePauseFlag(true);
        PlayCharacter* my = CharacterMy.Get();
        // The fighter is looked up anew, since it may have gone while the offer was open. Any
        // answer but 1 ends the step as lost.
        if (answer != 1 || my == nullptr) {
            GameEnd(false);
            return;
        }
        // A key is taken when there is one; with none the respawn still goes ahead.
        if (UserDataManager* profile = Profile(); profile != nullptr && profile->GetKey() > 0) {
            profile->UseKey(1);
        }
        my->StartRoutine(my->WaitRespawn());
    });
}

void GamePlayManager::RecordPlace(const PlayCharacter& fighter, int place) {
    if (fighter.GetTeamSide() == PlayerID::npc) {
        return;
    }
    // A respawned player falls again: only the last place counts.
    const bool me = fighter.GetPlayerIndex() == 0;
    // For a bot the condition matches nothing, so the bots' rows pile up in the order they fell.
    std::erase_if(stepPlaces,
                  [&](const GameResultCharacterInfo& filed) { return me && filed.isMe; });
    GameResultCharacterInfo row;
    row.name = fighter.GetCharacterInfo() ? fighter.GetCharacterInfo()->nickName : std::string();
    row.rank = place;
    row.killCount = fighter.GetKillCount();
    row.isMe = me;
    stepPlaces.push_back(std::move(row));
}

void GamePlayManager::SelectMySkill(SkillType skill) {
    if (PlayCharacter* my = CharacterMy.Get()) {
        my->UseSkill(skill);
    }
}

void GamePlayManager::SetAICharacterPause(bool flag) {
    gamePauseShowAds = flag;
    if (StageInfo* stage = CurrentStage()) {
        stage->SetPause(flag);
    }
    for (const ObjectRef<GameObject>& entry : characterListLive) {
        if (PlayCharacter* fighter = FighterOf(entry)) {
            fighter->SetAIPause(flag);
        }
    }
    // Stopped in both cases, so ending a pause twice does not leave two loops running. The new
    // loop waits a full second first and admits nobody unless currentState is play.
    spawnCheckCo.Stop();
    if (!flag) {
        spawnCheckCo = StartRoutine(UpdateCharacterSpawn());
    }
}

void GamePlayManager::ExitPlay() {
    // The countdown has to stop first: left running, it would set currentState to play after the
    // step had been cleared.
    startGameWaitCo.Stop();
    View().ShowInterstitial([] {});
    ClearGameData();
    if (GameManager::IsInstance()) {
        GameManager::instance()->GameEnd();
    }
}

void GamePlayManager::ClearGameData() {
    View().CloseSkillChoice();
    View().ResetHUD();
    timeScale.ReleaseAll();
    // The player's fighter may be lying dead, out of the running, and still
    // hold its HP bar, thrown weapons and effects.
    if (PlayCharacter* my = CharacterMy.Get()) {
        my->Clear();
    }
    // Has to run before characterListRed and characterListLive are emptied, since it finds the
    // fighters through them, and before ClearStage, since the monsters belong to the arena.
    ClearStepFighters();
    // Prints still lent out go back to the free list, hidden; entries whose object is gone are
    // dropped. This follows ClearStepFighters, so the bots are already asleep and borrow no more.
    for (const ObjectRef<GameObject>& entry : FootPrintAllocList) {
        if (GameObject* print = entry.Get()) {
            print->SetActive(false);
            FootPrintList.push_back(entry);
        }
    }
    FootPrintAllocList.clear();
    if (StageList* stages = StageList::instance()) {
        stages->ClearStage();
    }
    characterListRed.clear();
    characterListLive.clear();
    if (PlayController* controls = PlayController::Find()) {
        controls->Stop();
    }
    spawnCheckCo.Stop();
    ReturnHPItems();
}

void GamePlayManager::ClearStepFighters() {
    // The stage's monsters go with their stage, but what they hold goes back.
    for (const ObjectRef<GameObject>& entry : characterListNPC) {
        if (PlayCharacter* monster = FighterOf(entry)) {
            monster->Clear();
        }
    }
    // The bot whose death cleared the step is out of the running but not yet
    // destroyed; it still holds things that belong to the pools.
    std::vector<ObjectRef<GameObject>> fighters = characterListLive;
    // A refill that has joined is in both lists, and a live bot is in the red list too; the search
    // keeps Clear and Destroy to one call for each fighter.
    for (const auto* list : {&characterListRed, &characterListRefill}) {
        for (const ObjectRef<GameObject>& entry : *list) {
            if (entry && std::find(fighters.begin(), fighters.end(), entry) == fighters.end()) {
                fighters.push_back(entry);
            }
        }
    }
    characterListRefill.clear();
    const PlayCharacter* my = CharacterMy.Get();
    for (const ObjectRef<GameObject>& entry : fighters) {
        // The live list can hold the player's fighter, which stays for later steps and is cleared
        // by ClearGameData instead.
        if (PlayCharacter* fighter = FighterOf(entry); fighter != nullptr && fighter != my) {
            fighter->Clear();
            // Asleep at once: until the end of the frame that destroys it, a
            // bot would still walk and throw, borrowing footprints and weapons.
            fighter->gameObject().SetActive(false);
            Object::Destroy(fighter->gameObject());
        }
    }
}

void GamePlayManager::ReturnHPItems() {
    SceneObjectPool* pool = SceneObjectPool::Registered();
    for (const ObjectRef<GameObject>& entry : createHPItemList) {
        if (GameObject* item = entry.Get(); item != nullptr && pool != nullptr) {
            pool->ReturnItem(*item);
        }
    }
    // Emptied even when there is no pool, so a later call does not return the same item twice.
    createHPItemList.clear();
}

}  // namespace gemfall
