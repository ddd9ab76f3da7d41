/*
 * Opens one screen of the game, chosen by the text in screen, once the game has loaded. Start runs
 * a routine that waits for the load and then calls Open, which sends the start-up screens to the
 * BannerManager and the rest to the pop-ups, the lobby's chest box, the shop or the
 * advertisements. Answers from the pop-ups go to the log. Some screens change the registered
 * profile: the result pays its rewards in, and the chest adds the keys it lacks.
 */
#include "devtools/DeveloperScreen.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "commerce/AdManager.h"
#include "commerce/PurchaseManager.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "match/GamePlayInfo.h"
#include "online/BannerManager.h"
#include "platform/core/Log.h"
#include "profile/UserDataManager.h"
#include "shell/GameManager.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_Shop.h"

namespace gemfall {

namespace {

// What the gem-restore pop-up offers when shown here.
constexpr int kRestoredGems = 30;

// The grade and fighter the grade-up and new-fighter pop-ups show here.
constexpr int kSampleGrade = 3;
constexpr int kSampleFighter = 2;
// The loading bar's fill, and the trial banner shown, here.
constexpr float kSampleProgress = 0.6f;
// Relative to the data folder, which OpenStartUp puts in front of it.
constexpr std::string_view kSampleBanner = "banners/skyhook-rally.jpg";

// A first place, paid into the profile as a stage's last step pays it.
GameResultInfo SampleResult() {
    GameResultInfo result;
    UserDataManager* profile = UserDataManager::Registered();
    result.myCharacterNo = profile != nullptr ? profile->GetCurrentCharacterNo() : 1;
    result.rank = 1;
    result.killCount = 4;
    result.gold = 350;
    result.exp = 60;
    result.keyAmount = 2;
    // The values before the reward must be read before the Add calls below, or the pop-up would
    // get the new totals as its starting point. A profile with 3 keys gives a prevKeyAmount of 3
    // and is then paid 2 more.
    result.prevGrade = profile != nullptr ? profile->GetGrade() : 1;
    result.prevExp = profile != nullptr ? profile->GetExp() : 0;
    result.prevKeyAmount = profile != nullptr ? profile->GetKey() : 0;
    const char* names[] = {"Player", "silverhunter80", "눈사람", "검은고양이", "Bot"};
    for (int place = 1; place <= 5; ++place) {
        GameResultCharacterInfo row;
        row.name = names[place - 1];
        row.rank = place;
        // Places 1 to 5 get 4, 3, 2, 1 and 0 kills, so the player's row agrees with the killCount
        // of 4 set above.
        row.killCount = 5 - place;
        row.isMe = place == 1;
        result.places.push_back(row);
    }
    // Without a profile the sample is still filled, from fighter 1, grade 1 and zeros, and nothing
    // is paid.
    if (profile != nullptr) {
        profile->AddGold(result.gold);
        profile->AddKey(result.keyAmount);
        profile->AddExp(result.exp);
        // Comes after AddExp, so that the grade is worked out with the new experience already in.
        profile->UpgradeGrade();
    }
    return result;
}

// The lambda keeps the pointer and not the text, so what must outlive the callback; a string
// literal does.
std::function<void(int)> LogAnswer(const char* what) {
    return [what](int answer) { Log::Info(what, " answered ", answer); };
}

}  // namespace

// The shop with the store's sheet over it, buying the first gold product:
// Buy really pays it into the profile as the store's settings say.
void DeveloperScreen::OpenPurchase(UIPopupManager& popups) {
    // The shop opens before the checks, so it stays on screen even when there is nothing to buy.
    UIPopup_Shop* shop = popups.OpenPopup_Shop();
    PurchaseManager* purchases = PurchaseManager::instance();
    const auto& products = TableManager::instance().ShopProductList;
    if (shop == nullptr || purchases == nullptr || products.empty()) {
        Log::Error("No shop to buy from");
        return;
    }
    // The purchase manager logs how it ends.
    purchases->Buy(products.begin()->first, nullptr);
}

// The name must match exactly, case included. A new screen needs both an entry in kNames and a
// branch in Open: with the entry alone it passes here and then opens nothing.
bool DeveloperScreen::IsScreen(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

void DeveloperScreen::Start() {
    StartRoutine(OpenWhenLoaded());
}

Routine DeveloperScreen::OpenWhenLoaded() {
    // IsInstance is asked first, so instance() is not called before the manager exists; the wait
    // gives up one frame at a time.
    while (!GameManager::IsInstance() || !GameManager::instance()->isLoaded()) {
        co_await NextFrame();
    }
    Open();
}

// The lobby's chest box opens the current chest, a real draw, once the
// profile holds the keys it needs; the chest it moves on to shows behind.
void DeveloperScreen::OpenChest() {
    UserDataManager* profile = UserDataManager::Registered();
    UIMain* lobby = UIManager::IsInstance() ? UIManager::instance()->GetMainUI() : nullptr;
    UIMainChestBox* chest = lobby != nullptr ? lobby->chestBox.Get() : nullptr;
    const TableChestInfo* info =
        profile != nullptr ? TableManager::instance().GetChestInfo(profile->GetChestStep())
                           : nullptr;
    // The profile needs no test of its own: info is null whenever the profile is, so past this
    // point both are there.
    if (chest == nullptr || info == nullptr) {
        Log::Error("No chest to open");
        return;
    }
    // Adds just the keys that are missing: a chest that needs 10 with 4 held adds 6, and with 12
    // held the difference of -2 becomes 0, so no keys are taken away.
    profile->AddKey(std::max(info->needKey - profile->GetKey(), 0));
    // The box is given the new key count before it is told to open.
    chest->SetInfo(profile->GetKey());
    chest->OnOpenBox();
}

void DeveloperScreen::OpenStartUp() {
    BannerManager* banners = BannerManager::Registered();
    if (banners == nullptr) {
        Log::Error("No start-up overlay in this run; --screen has nothing to show");
        return;
    }
    if (screen == "startup") {
        banners->ShowLogo(true);
        banners->ShowLoadingBar(true);
        banners->SetLoadingProgress(kSampleProgress);
    } else if (screen == "agreement") {
        banners->ShowAgreement([] { Log::Info("Agreed to the terms"); });
    } else {
        // Open lets three names through to here, so what is left is the banner.
        BannerInfo banner;
        banner.bannerType = 1;
        banner.productID = "gemfall.example.skyhook";
        const std::filesystem::path file = CSVReader::GetDataFolder() / kSampleBanner;
        banner.url = file.string();
        banners->ShowBanner(file, banner, [] { Log::Info("Banner closed"); });
    }
}

void DeveloperScreen::Open() {
    // These three are handled before the pop-up manager is looked up, as they are shown by the
    // BannerManager and can work without it.
    if (screen == "startup" || screen == "agreement" || screen == "banner") {
        Log::Info("Developer screen: ", screen);
        OpenStartUp();
        return;
    }
    UIPopupManager* popups = UIPopupManager::Find();
    if (popups == nullptr) {
        Log::Error("No interface in the main scene; --screen has nothing to show");
        return;
    }
    Log::Info("Developer screen: ", screen);
    if (screen == "stages") {
        popups->OpenPopup_SelectStage();
    } else if (screen == "nextstep") {
        // The furthest stage's next step, as after clearing the one before.
        const UserDataManager* profile = UserDataManager::Registered();
        // At least stage 2, even for a new profile or none.
        const int stageNo = std::max(profile != nullptr ? profile->GetCurrentStageNo() : 1, 2);
        // Raised to 2 where the table gives fewer, so that the second step exists: a stage of 5
        // steps shows step 2 of 5, and one of a single step shows 2 of 2.
        const int steps = std::max(TableManager::instance().GetStageStepCount(stageNo), 2);
        popups->OpenPopup_StageNextStep(std::min(2, steps), steps);
    } else if (screen == "notice") {
        popups->OpenPopup_Notice(UIPopupOKStype::OKCancel, WordID::QuitQuestion, nullptr);
    } else if (screen == "respawn") {
        popups->OpenPopup_Respawn(1, 0, LogAnswer("Respawn offer"));
    } else if (screen == "rewardad") {
        popups->OpenPopup_RewardAds(1, LogAnswer("Reward offer"));
    } else if (screen == "gemrestore") {
        popups->OpenPopup_GemRestore(kRestoredGems, LogAnswer("Gem restore"));
    } else if (screen == "result") {
        // SampleResult pays the profile as it builds the result, so each opening of this screen
        // adds the rewards again.
        popups->OpenPopup_GameResult(SampleResult());
    } else if (screen == "levelup") {
        popups->OpenPopup_LevelUp(kSampleGrade, true, nullptr);
    } else if (screen == "getcharacter") {
        popups->OpenPopup_GetCharacter(kSampleFighter, LogAnswer("New fighter"));
    } else if (screen == "rate") {
        popups->OpenPopup_Rate();
    } else if (screen == "fighterlevels") {
        popups->OpenPopup_CharacterLvUpInfo();
    } else if (screen == "chest") {
        OpenChest();
    } else if (screen == "ranking") {
        popups->OpenPopup_Ranking();
    } else if (screen == "settings") {
        popups->OpenPopup_Setting();
    } else if (screen == "nickname") {
        popups->OpenPopup_ChangeNickName();
    } else if (screen == "fighters") {
        popups->OpenPopup_CharacterSelect(0, -1);
    } else if (screen == "shop") {
        popups->OpenPopup_Shop();
    } else if (screen == "cardshop") {
        popups->OpenPopup_ShopCard();
    } else if (screen == "purchase") {
        OpenPurchase(*popups);
    } else if (screen == "ad") {
        // Without an advertisement manager nothing opens, and the log holds just the screen's
        // name.
        if (AdManager* ads = AdManager::instance()) {
            ads->ShowRewardVideo(AdsType::gameReward, LogAnswer("Rewarded advertisement"));
        }
    }
}

}  // namespace gemfall
