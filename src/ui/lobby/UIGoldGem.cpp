#include "ui/lobby/UIGoldGem.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/match/UINumericChange.h"

namespace gemfall {

void UIGoldGem::Awake() {
    if (!sound) {
        AudioSource& source = gameObject().AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        sound = ObjectRef<AudioSource>(&source);
    }
}

void UIGoldGem::OnEnable() {
    if (GameObject* panel = Gold.Get()) {
        panel->SetActive(true);
    }
    HideNotice();
}

void UIGoldGem::OnDisable() {
    // Off screen the counter shows the amount at once, so that it is right
    // when it comes back.
    if (UserDataManager::CheckInstance()) {
        SetGold(UserDataManager::instance()->GetGold());
    }
}

void UIGoldGem::OnCloned(const CloneMap& map) {
    Gold = map.Remap(Gold);
    Text_Gold = map.Remap(Text_Gold);
    AddGold = map.Remap(AddGold);
    Text_AddGold = map.Remap(Text_AddGold);
    Icon_Gold = map.Remap(Icon_Gold);
    Get_GoldEffect = map.Remap(Get_GoldEffect);
    sound = map.Remap(sound);
}

void UIGoldGem::SetGold(int amount) {
    // The counter counts while it is on screen and writes at once otherwise.
    if (UINumericChange* counter = Text_Gold.Get()) {
        counter->SetNumber(amount);
    }
}

void UIGoldGem::RefreshGold(int addAmount) {
    if (UserDataManager::CheckInstance()) {
        SetGold(UserDataManager::instance()->GetGold());
    }
    if (GameObject* notice = AddGold.Get()) {
        notice->SetActive(true);
    }
    std::array<char, 16> buffer{};
    char* at = buffer.data();
    if (addAmount >= 0) {
        *at++ = '+';
    }
    at = std::to_chars(at, buffer.data() + buffer.size(), addAmount).ptr;
    if (Text* text = Text_AddGold.Get()) {
        text->SetText(
            std::string_view(buffer.data(), static_cast<std::size_t>(at - buffer.data())));
    }
    if (addAmount >= 0) {
        if (UISparkBurst* sparks = Get_GoldEffect.Get()) {
            sparks->gameObject().SetActive(true);
            sparks->Play();
        }
        if (AudioSource* player = sound.Get();
            player != nullptr && GetGoldSound && player->isActiveAndEnabled()) {
            player->PlayOneShot(GetGoldSound);
        }
    }
    // Each change times its own notice; the first to run out hides it.
    if (gameObject().activeInHierarchy()) {
        StartRoutine(WaitDisableEffect());
    }
}

Routine UIGoldGem::WaitDisableEffect() {
    // Interface time: a paused match does not keep the notice up.
    co_await WaitRealtime(kNoticeSeconds);
    HideNotice();
}

void UIGoldGem::HideNotice() {
    if (GameObject* notice = AddGold.Get()) {
        notice->SetActive(false);
    }
    if (UISparkBurst* sparks = Get_GoldEffect.Get()) {
        sparks->gameObject().SetActive(false);
    }
}

void UIGoldGem::Show(bool rank, bool gold) {
    (void)rank;
    if (GameObject* panel = Gold.Get()) {
        panel->SetActive(gold);
    }
}

}  // namespace gemfall
