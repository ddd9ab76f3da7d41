/*
 * Runs one card of the skill choice. SetInfo builds a reel of random skills ending in the offered
 * one and starts a routine that passes each to ShowSkill. ShowSkill records the skill in shown,
 * which OnSelectSkill posts.
 */
#include "fighter/UISelectSkillInfo.h"

#include <string>
#include <vector>

#include "core/UIMessageProcess.h"
#include "data/LocalizeManager.h"
#include "data/TableManager.h"
#include "fighter/SkillManager.h"
#include "platform/core/CloneMap.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UISelectSkillInfo::SetInfo(int skillNo) {
    skill = static_cast<SkillType>(skillNo);
    std::vector<SkillType> reel;
    if (SkillManager::IsInstance()) {
        // Copied, because the manager reuses its list and the next card's draw would change this
        // reel.
        reel = SkillManager::instance()->GetSkillType2(kReelLength);
    }
    reel.push_back(skill);
    // A reel still running from an earlier offer would keep writing to the same card.
    reel_.Stop();
    reel_ = StartRoutine(Reel(std::move(reel)));
}

Routine UISelectSkillInfo::Reel(std::vector<SkillType> reel) {
    for (std::size_t i = 0; i < reel.size(); ++i) {
        // The first picture appears at once; with three drawn skills the offered one follows after
        // 0.3 seconds.
        if (i > 0) {
            co_await WaitRealtime(kReelStep);
        }
        ShowSkill(reel[i]);
    }
}

void UISelectSkillInfo::ShowSkill(SkillType skillShown) {
    shown = skillShown;
    if (Text* name = skillName.Get()) {
        name->SetText(SkillManager::GetSkillName(shown));
        const TableManager& tables = TableManager::instance();
        if (const TableSkillInfo* info = tables.GetSkillInfo(static_cast<int>(shown))) {
            // The code name set above stays only if the skill has no table record; a record
            // without a word shows "NoData".
            const LanguageInfo* word =
                tables.GetLanguageWord(info->Name, LocalizeManager::GetLanguageType());
            name->SetText(word != nullptr ? word->Text : std::string("NoData"));
        }
    }
    if (Image* icon = skillIcon.Get()) {
        const std::shared_ptr<Sprite> picture =
            SkillManager::IsInstance() ? SkillManager::instance()->GetImage(static_cast<int>(shown))
                                       : nullptr;
        // An empty sprite clears the previous skill's picture.
        icon->sprite = picture ? *picture : Sprite{};
    }
}

void UISelectSkillInfo::OnSelectSkill() {
    UIMessage message;
    message.messageID = UIMessageDefine::SelectSkill;
    message.param1 = static_cast<int>(shown);
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->ProcessMessage(message);
    }
}

void UISelectSkillInfo::OnCloned(const CloneMap& map) {
    skillName = map.Remap(skillName);
    skillIcon = map.Remap(skillIcon);
}

}  // namespace gemfall
