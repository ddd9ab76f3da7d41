/*
 * Draws one fighter's slot from its table row and the player's profile, and reports taps on the
 * message bus. InitItem sets what stays the same for the fighter, and RefreshItem then reads
 * ownership, level and cards from the profile, so it has to run again after the profile changes.
 * The isMine flag it leaves behind decides what a tap does in OnSelect.
 */
#include "ui/popups/UIScrollItem_Character.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "core/UIMessageProcess.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "data/WordID.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIConfig.h"
#include "ui/widgets/ElementSteps.h"
#include "ui/widgets/TweenCurveScale.h"

namespace gemfall {

using namespace ElementSteps;

namespace {

// Null when no profile exists; callers then treat the fighter as not owned.
UserDataManager* CellProfile() {
    return UserDataManager::CheckInstance() ? UserDataManager::instance() : nullptr;
}

}  // namespace

// After a copy these references still point into the template, so each is exchanged for its
// counterpart in the copy. Any new reference field that points into the slot has to be added here
// too.
void UIScrollItem_Character::OnCloned(const CloneMap& map) {
    name = map.Remap(name);
    select = map.Remap(select);
    current = map.Remap(current);
    characterImg = map.Remap(characterImg);
    Lv = map.Remap(Lv);
    txtLvPrefix = map.Remap(txtLvPrefix);
    txtLv = map.Remap(txtLv);
    CharacterCard = map.Remap(CharacterCard);
    CharacterLvup = map.Remap(CharacterLvup);
    CharacterCardAmount = map.Remap(CharacterCardAmount);
    CharacterUpgradeEnable = map.Remap(CharacterUpgradeEnable);
    lockInfo = map.Remap(lockInfo);
    lockText = map.Remap(lockText);
    lockIcon = map.Remap(lockIcon);
    upgradePop = map.Remap(upgradePop);
}

// The button is looked up on the slot's own object, and the handler resolves the slot again at
// click time in case it has been destroyed.
void UIScrollItem_Character::Awake() {
    if (auto* button = gameObject().GetComponent<Button>()) {
        const ObjectRef<UIScrollItem_Character> self(this);
        button->onClick.AddListener([self] {
            if (UIScrollItem_Character* slot = self.Get()) {
                slot->OnSelect();
            }
        });
    }
}

void UIScrollItem_Character::InitItem(int index, const TableCharacterInfo& fighter) {
    slotIndex = index;
    info = fighter;
    Write(name, info.Name);
    if (Image* picture = characterImg.Get(); picture != nullptr && pictureSource) {
        picture->sprite = pictureSource(info.UI);
    }
    if (Image* icon = lockIcon.Get(); icon != nullptr && priceIconSource) {
        // A fighter with isDefault 1 is unlocked by grade, so the icon is asked for by grade as
        // well as by price type.
        icon->sprite = priceIconSource(info.PriceType, info.isDefault == 1);
    }
}

// The zero check comes before the division. 3 cards of 10 give 30, and 12 of 10 are held at 100.
float UIScrollItem_Character::CardGauge(int amount, int need) {
    if (need <= 0) {
        return 100.0f;
    }
    return std::clamp(static_cast<float>(amount) / static_cast<float>(need) * 100.0f, 0.0f, 100.0f);
}

// The grade rule is tested first, so the price type does not matter for a fighter with isDefault
// 1. Its label falls back to "Lv" when the language has no word for it. Counts are capped at the
// price: 7 advertisements watched toward 5 read "5/5". Any other price type gives an empty text.
std::string UIScrollItem_Character::UnlockProgress(const TableCharacterInfo& fighter,
                                                   int adsWatched, int loginDays, int language) {
    if (fighter.isDefault == 1) {
        const LanguageInfo* level =
            TableManager::instance().GetLanguageWord(WordID::Level, language);
        return (level != nullptr ? level->Text : std::string("Lv")) + " " +
               std::to_string(fighter.UnlockLv);
    }
    switch (fighter.PriceType) {
        case ItemPriceType::gold:
            return std::to_string(fighter.Price);
        case ItemPriceType::showAds:
            return std::to_string(std::min(adsWatched, fighter.Price)) + "/" +
                   std::to_string(fighter.Price);
        case ItemPriceType::dayLogin:
            return std::to_string(std::min(loginDays, fighter.Price)) + "/" +
                   std::to_string(fighter.Price);
        default:
            return std::string();
    }
}

// Selection and card panel are hidden first, then the owned or the locked layout is filled in.
// Ownership is simply whether the profile has a record of the fighter, and that record's level
// picks the table row for the next upgrade.
void UIScrollItem_Character::RefreshItem(int type) {
    transform().SetLocalScale(glm::vec3(1.0f));
    SetShown(select, false);
    SetShown(CharacterCard, false);
    const UserDataManager* profile = CellProfile();
    const UserCharacterInfo* owned =
        profile != nullptr ? profile->GetCharacterInfo(info.No) : nullptr;
    isMine = owned != nullptr;
    if (owned != nullptr) {
        Write(txtLv, std::to_string(owned->lv));
        SetShown(txtLvPrefix, true);
        SetShown(CharacterCard, true);
        const TableCharacterAbilityInfo* next =
            TableManager::instance().GetCharacterAbilityInfo(info.No, owned->lv + 1);
        Slider* gauge = CharacterLvup.Get();
        if (next != nullptr) {
            if (gauge != nullptr) {
                gauge->SetValue(CardGauge(owned->amount, next->upgradeNeedAmount));
            }
            Write(CharacterCardAmount,
                  std::to_string(owned->amount) + "/" + std::to_string(next->upgradeNeedAmount));
            // The upgrade mark appears as soon as the cards reach the need: at 10 of 10 it shows,
            // at 9 of 10 it does not.
            SetShown(CharacterUpgradeEnable, owned->amount >= next->upgradeNeedAmount);
        } else {
            if (gauge != nullptr) {
                gauge->SetValue(100.0f);
            }
            // No row for the next level means the top level: full gauge, no upgrade mark, and the
            // cards still counted before /MAX.
            Write(CharacterCardAmount, std::to_string(owned->amount) + "/MAX");
            SetShown(CharacterUpgradeEnable, false);
        }
    } else {
        Write(txtLv, "");
        SetShown(txtLvPrefix, false);
    }
    SetShown(Lv, isMine);
    SetShown(lockInfo, !isMine);
    if (!isMine && profile != nullptr) {
        Write(lockText, UnlockProgress(info, profile->GetCharacterShowAdsCount(info.No),
                                       profile->GetLoginDay(),
                                       static_cast<int>(LocalizeManager::GetLanguageType())));
    }
    SetShown(current, isMine && profile != nullptr && profile->GetCurrentCharacterNo() == info.No);
    // Type 2 leaves the portrait's material and isSelectable as they were; other types set both
    // from ownership, with material 0 for owned and 1 for not owned.
    if (type != 2) {
        if (Image* picture = characterImg.Get(); picture != nullptr && UIConfig::IsInstance()) {
            picture->material = UIConfig::instance()->GetUIMaterial(isMine ? 0 : 1);
        }
        isSelectable = isMine;
    }
}

void UIScrollItem_Character::ShowSelect(bool shown) {
    SetShown(select, shown);
}

// Relies on isMine from the last RefreshItem. The profile is changed before the message goes out,
// so listeners that read the current fighter already find the new one. In the message, param1 is
// the slot's index and param2 is 0 for a fighter now in use, 1 for one that could not be chosen.
void UIScrollItem_Character::OnSelect() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
    UIMessage message;
    message.messageID = UIMessageDefine::SelectCharacter;
    message.param1 = slotIndex;
    if (UserDataManager* profile = CellProfile(); profile != nullptr && isMine) {
        profile->SetCurrentCharacterNo(info.No);
        message.param2 = 0;
    } else {
        message.param2 = 1;
    }
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->ProcessMessage(message);
    }
}

void UIScrollItem_Character::Upgrade() {
    if (TweenCurveScale* pop = upgradePop.Get()) {
        pop->Play(true);
    }
}

}  // namespace gemfall
