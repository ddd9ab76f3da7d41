#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "fighter/FighterMatch.h"
#include "fighter/PlayCharacter.h"
#include "match/GamePlayInfo.h"
#include "match/GamePlayView.h"
#include "match/MatchTimeScale.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class AudioClip;
class DropItem;
class FootPrint;
class StageInfo;
class UserDataManager;
struct Material;

enum class GamePlayState : int { ready = 0, play = 1, gameend = 2 };

// Runs a match: builds the field of one step of a stage, places and counts
// down the fighters, refills bots, watches deaths, offers one respawn per
// step, ends the step in a clear or a loss, pays the rewards and leads the
// player through the town to the next step.
class GamePlayManager final : public SceneSingleton<GamePlayManager>, public FighterMatch {
public:
    // Searches reach no farther than this.
    static constexpr float kSearchLimit = 1000.0f;
    // Fighters carrying more gems than this are worth hunting.
    static constexpr int kGemHuntThreshold = 4;
    // Footprints made when the match wakes.
    static constexpr int kFootPrintCount = 100;
    // Healing items drop only while at least this many fighters are left.
    static constexpr int kHealDropMinAlive = 6;
    // Refill bots made ahead at a step's start at most; later ones are made
    // as they join (a table asking for thousands must not stall the start).
    static constexpr int kMaxPreparedRefills = 256;
    // A player who falls for good places no better than this.
    static constexpr int kBestPlaceAfterAFall = 2;
    // Weapons of one fighter in the air at once, side and back throws included.
    static constexpr int kWeaponsPerFighter = 4;
    // Healing items lying in the arena at once.
    static constexpr int kHPItemReserve = 12;
    // Taken gems flying to their collectors at once.
    static constexpr int kGemFlightReserve = 24;

    // Scene references.
    // Bots are made under it.
    ObjectRef<GameObject> CharacterRed;
    // The player's fighter.
    ObjectRef<PlayCharacter> CharacterMy;
    // What a bot is made from: an inactive fighter that builds its model.
    ObjectRef<GameObject> characterTemplate;
    // The gem template the stage lays on its gem points.
    ObjectRef<GameObject> DropItem;
    // The healing-item template dropped where a fighter died.
    ObjectRef<GameObject> HPItem;
    // The look of a taken gem flying to its collector (GemFlight).
    ObjectRef<GameObject> gemFlight;
    // The look of a fighter under spawn protection.
    std::shared_ptr<Material> CharacterImmortal;
    // Played when the fight starts.
    std::shared_ptr<AudioClip> StartGameClip;
    ObjectRef<GameObject> footPrint;
    // Fighters throw where they face.
    bool attackDirSyncMoveDir = false;
    // Template of the marker under the player's target.
    ObjectRef<GameObject> attackTarget;
    // The screens; none shows nothing and declines every offer.
    GamePlayView* view = nullptr;

    // Run-time state.
    GamePlayInfo gameInfo;
    GamePlayState currentState = GamePlayState::ready;
    // Bots of this step, the stage's monsters, fighters in the running (the
    // player, bots and anyone who respawned), every fighter (found by index
    // here), and the player with the bots.
    std::vector<ObjectRef<GameObject>> characterListRed;
    std::vector<ObjectRef<GameObject>> characterListNPC;
    std::vector<ObjectRef<GameObject>> characterListLive;
    std::vector<ObjectRef<GameObject>> characterListAll;
    std::vector<ObjectRef<GameObject>> characterListPlayer;
    // The bots that will refill this step, made asleep when it begins so
    // that one joining mid-fight costs no building; taken in order.
    std::vector<ObjectRef<GameObject>> characterListRefill;
    // The countdown has handed the fighters over; searches find nobody before.
    bool gameStart = false;
    bool showIndicator = false;
    // The step's one respawn offer is still to be made.
    bool respawnEnable = false;
    bool nextStepIng = false;
    // Set while a rewarded advertisement runs; fighters take no damage then.
    bool gamePauseShowAds = false;
    // The town's offers are open this visit.
    bool isHealAdsEnable = false;
    bool isAbilityAdsEnable = false;
    bool sendRank = true;
    bool recvRank = true;
    bool startRecording = false;
    // Read by the brains; nothing sets them yet.
    bool gameEndReady = false;
    bool gameEndAlmost = false;
    // Fighters that have entered this step.
    int activeCharacterCount = 0;
    // Deaths of fighters other than the player this step.
    int dieCharacterCount = 0;
    // The player's place when last killed.
    int myRank = 0;
    // The player's kills over the whole stage.
    int myKillCount = 0;
    // The player's place in each finished step of the stage.
    std::vector<int> resultRank;
    // Who fell in this step, in the order they fell, with their places.
    std::vector<GameResultCharacterInfo> stepPlaces;
    GameResultInfo gameResultInfo;
    int currentStageNo = 1;
    int currentStageStep = 1;
    RoutineHandle spawnCheckCo;
    RoutineHandle startGameWaitCo;
    std::vector<ObjectRef<GameObject>> FootPrintList;
    std::vector<ObjectRef<GameObject>> FootPrintAllocList;
    // Healing items lying on the arena or being drawn in.
    std::vector<ObjectRef<GameObject>> createHPItemList;
    ObjectRef<GameObject> attackTargetIns;
    // The match's clock: paused, slowed for the skill choice and for the
    // moments of a fight; normal whenever no match runs.
    MatchTimeScale timeScale;
    // Told of each death after the match has handled it; for tools.
    std::function<void(PlayCharacter&, int)> onCharacterDie;

    // Starts `step` of `stageNo`: the lobby with step 1, the town's gate later.
    // A step that cannot start (no such row in the stage table, its arena
    // missing) ends the match with an error line and MatchCannotStart on the
    // view, back in the lobby.
    void StartPlay(int stageNo, int step);
    // Why that step cannot start, or empty when it can.
    std::string CannotStart(int stageNo, int step) const;
    // A fighter died, killed by fighter `enemy` (-1: nobody).
    void Die(PlayCharacter& character, int enemy) override;
    // A fighter came back: it is in the running again.
    void Respawned(PlayCharacter& character) override;
    // The next-step pop-up's button: off to the town.
    void RunNextStep();
    // The town's gate: the next step.
    void EnterNextStep() override;
    void CheckHealer() override;
    void CheckAbility() override;
    // The result's exit and the home button: back to the lobby.
    void ExitPlay();
    // Files `fighter`'s place in the step (no monster has one).
    void RecordPlace(const PlayCharacter& fighter, int place);
    void SelectMySkill(SkillType skill);
    // Pauses the fight around a rewarded advertisement.
    void SetAICharacterPause(bool flag);
    void SetGamePause(bool flag) { (void)flag; }
    void RemoveGameTime() {}
    void SendRankingScore(int score) { (void)score; }
    void ShowCharacterIndicator() {}

    PlayCharacter* GetMyCharacter() const override { return CharacterMy.Get(); }
    GamePlayState GetCurrentState() const { return currentState; }
    const std::vector<ObjectRef<GameObject>>& GetCharacterListLive() const override {
        return characterListLive;
    }
    bool IsGameEndReady() const override { return gameEndReady; }
    bool IsGameEndAlmost() const override { return gameEndAlmost; }
    bool IsGamePauseShowAds() const override { return gamePauseShowAds; }
    // The first stage is played with the player's damage reduced.
    bool IsBeginnerMode() const override { return currentStageNo == 1; }
    bool IsPlaying() const override { return currentState == GamePlayState::play; }
    // The fighter with `index` among all of the match's, or none.
    PlayCharacter* GetPlayCharacter(int index) const override;
    // The nearest detectable live fighter other than `me` within
    // `maxDistance`; none before the start. Ties go to the earlier one.
    PlayCharacter* GetNearestCharacter(const PlayCharacter& me, float maxDistance) const override;
    // The same among the player and the bots only.
    PlayCharacter* GetNearestCharacterOnly(const PlayCharacter& me,
                                           float maxDistance) const override;
    // The nearest detectable player or bot other than `me` carrying more than
    // a few gems.
    PlayCharacter* GetMaxGemCharacter(const PlayCharacter& me) const override;
    // The stage's nearest gem within `maxDistance`; none before the start.
    class DropItem* GetNearestGem(const glm::vec3& pos, float maxDistance) const override;

    // A footprint lent from the pool (one more is made when none is free).
    FootPrint* GetFootPrint() override;
    void ReleaseFootPrint(FootPrint& item);
    // Forgets a healing item that was taken or given back.
    void RemoveHPItem(GameObject& item) override;
    void FlyGem(const glm::vec3& from, PlayCharacter& collector) override;
    // Shows the marker under `enemy`, or hides it.
    void SetAttackTarget(const PlayCharacter* enemy) override;

    // The rest of what the fighters ask of the match.
    std::size_t FighterCapacity() const override;
    bool AttackDirSyncsMoveDir() const override { return attackDirSyncMoveDir; }
    std::shared_ptr<Material> ImmortalMaterial() const override { return CharacterImmortal; }
    FighterBars* Bars() const override;

    // The rewards of every finished step of the stage, paid into the profile.
    void CalculateGameResult();

    // More gems (kills) first; never equal.
    static int CompareScoreByGem(const PlayCharacter& a, const PlayCharacter& b);
    static int CompareScoreByKill(const PlayCharacter& a, const PlayCharacter& b);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<GamePlayManager>(*this);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    static PlayCharacter* FighterOf(const ObjectRef<GameObject>& entry);
    // The profile, when one is loaded; matches run without one in tests and
    // tools.
    static UserDataManager* Profile();
    // Puts a fighter on the arena `stage` at `at`, active.
    static void Place(PlayCharacter& fighter, StageInfo* stage, const glm::vec3& at);
    std::shared_ptr<GamePlayCharacterInfo> CreateEnemyInfo(int grade) const;
    void GameInit(const GamePlayInfo& info);
    void PlayReady();
    Routine WaitAndStart();
    Routine UpdateCharacterSpawn();
    void CreateNewCharacter();
    // Makes the step's refill bots, asleep, in the order they will join.
    void PrepareRefills(bool firstStep);
    std::shared_ptr<GamePlayCharacterInfo> CreateRefillInfo(int playerIndex) const;
    // A bot for `info` under CharacterRed, built and reset; inactive.
    PlayCharacter* MakeBot(const std::shared_ptr<GamePlayCharacterInfo>& info, bool resetLevel);
    void CheckRespawn();
    void GameEnd(bool clear);
    Routine ShowGameResult();
    Routine OpenNextStepLater(int step, int stepCount);
    Routine LoadTownLater();
    Routine StartStepLater();
    void LoadTown();
    void ClearGameData();
    // Gives back what the step's bots and monsters hold, dead or alive, and
    // destroys the bots; the monsters go with their stage.
    void ClearStepFighters();
    void ReturnHPItems();
    void DropHPItem(const glm::vec3& at);
    StageInfo* CurrentStage() const;
    // The follow camera keeps to `stage`'s bounds and follows the player.
    void FollowWithCamera(const StageInfo* stage);
    // The town's offers stop and hide the controls while they are open.
    void SetControlsOn(bool on);
    PlayCharacter* Nearest(const PlayCharacter& me, float maxDistance, bool skipMonsters) const;
    GameObject& MakeFootPrint();
    // Fills the pools of footprints, weapons and healing items, once per
    // step, with what the step's fighters use at once.
    void ReservePools();
    // Grows the footprint pool, once per step, to what `fighters` fighters
    // walking all the time take, so that play never makes one.
    void ReserveFootPrints(int fighters);

    GamePlayView noView_;
    GamePlayView& View() { return view != nullptr ? *view : noView_; }
};

}  // namespace gemfall
