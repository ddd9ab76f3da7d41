/*
 * Keeps the skill icons in step with the skill table and draws distinct skills from it. Start
 * files a reload callback with the table manager and loads once itself. Icons are stored by table
 * position, so GetImage depends on the order in which InitAllSkillList walked the table. Both
 * draws copy the table into a scratch list and remove each pick from it, which is what keeps a
 * skill from coming up twice.
 */
#include "fighter/SkillManager.h"

#include <cstdio>

#include "data/TableManager.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

namespace gemfall {

void SkillManager::Start() {
    // The callback stays with the TableManager singleton after Start returns, so it holds a
    // reference it can test instead of a raw this.
    const ObjectRef<SkillManager> self(this);
    TableManager::instance().SkillListLoaded = [self] {
        if (SkillManager* skills = self.Get()) {
            skills->InitAllSkillList();
        }
    };
    // The table may have been filed before the callback was set, so the first load does not wait
    // for it.
    InitAllSkillList();
}

void SkillManager::InitAllSkillList() {
    // A reload must start empty, or the new icons would queue behind the old ones and GetImage
    // would go on returning those.
    skillIconList.clear();
    for (const auto& [skill, info] : TableManager::instance().SkillList) {
        (void)info;
        char name[16];
        // Pads to two digits: skill 3 under the default folder gives "Skill/Skill03", skill 12
        // gives "Skill/Skill12".
        std::snprintf(name, sizeof(name), "/Skill%02d", static_cast<int>(skill));
        const std::string path = skillIconPath + name;
        std::shared_ptr<Sprite> icon = iconSource ? iconSource(path) : nullptr;
        if (!icon) {
            Log::Warning("No skill icon at ", path);
        }
        // A missing icon still takes its slot as null; skipping it would shift every later icon by
        // one.
        skillIconList.push_back(std::move(icon));
    }
}

std::vector<SkillType> SkillManager::GetSkillType(int count) {
    return DrawSkillType(count);
}

// Weighted draw without replacement. Weights 10, 30, 60 give running totals 10, 40, 100; r = 25
// takes the second, leaving totals 10, 70 and a sum of 70.
const std::vector<SkillType>& SkillManager::DrawSkillType(int count) {
    getListTemp.clear();
    int sum = 0;
    for (const auto& [skill, info] : TableManager::instance().SkillList) {
        sum += info.Prob;
        getListTemp.push_back({skill, info.Prob, sum});
    }
    drawResult.clear();
    for (int draw = 0; draw < count; ++draw) {
        // No weight is left, because the table is empty, drawn out or holds only zero weights: the
        // result stays shorter than count.
        if (sum <= 0) {
            continue;
        }
        const int r = Random::Range(0, sum);
        for (std::size_t i = 0; i < getListTemp.size(); ++i) {
            // An equal total is passed over too, so a skill of weight 0, whose total equals the
            // one before it, is never picked.
            if (getListTemp[i].probTotal <= r) {
                continue;
            }
            const int prob = getListTemp[i].prob;
            drawResult.push_back(getListTemp[i].type);
            getListTemp.erase(getListTemp.begin() + static_cast<std::ptrdiff_t>(i));
            for (std::size_t j = i; j < getListTemp.size(); ++j) {
                getListTemp[j].probTotal -= prob;
            }
            sum -= prob;
            break;
        }
    }
    return drawResult;
}

// Ignores Prob, so a skill of weight 0 can turn up here. The next call overwrites the returned
// list.
const std::vector<SkillType>& SkillManager::GetSkillType2(int count) {
    getListTemp2.clear();
    for (const auto& [skill, info] : TableManager::instance().SkillList) {
        (void)info;
        getListTemp2.push_back(skill);
    }
    listResult.clear();
    for (int i = 0; i < count && !getListTemp2.empty(); ++i) {
        const int pick = Random::Range(0, static_cast<int>(getListTemp2.size()));
        listResult.push_back(getListTemp2[static_cast<std::size_t>(pick)]);
        getListTemp2.erase(getListTemp2.begin() + pick);
    }
    return listResult;
}

// Numbers count from 1: skillNo 1 reads element 0. Passing a skill's value works only while the
// table lists values 1, 2, 3 and on without gaps.
std::shared_ptr<Sprite> SkillManager::GetImage(int skillNo) const {
    if (skillNo <= 0 || skillNo > static_cast<int>(skillIconList.size())) {
        return nullptr;
    }
    return skillIconList[static_cast<std::size_t>(skillNo - 1)];
}

// A value outside the enumerators gives an empty string, never null, so the result can go straight
// into a text.
const char* SkillManager::GetSkillName(SkillType skill) {
    switch (skill) {
        case SkillType::weaponDistance:
            return "weaponDistance";
        case SkillType::weaponSpeed:
            return "weaponSpeed";
        case SkillType::moveSpeed:
            return "moveSpeed";
        case SkillType::weaponSize:
            return "weaponSize";
        case SkillType::weaponThrowSide:
            return "weaponThrowSide";
        case SkillType::weaponThrowBack:
            return "weaponThrowBack";
        case SkillType::weaponReboundWall:
            return "weaponReboundWall";
        case SkillType::increaseDamage:
            return "increaseDamage";
        case SkillType::increaseMaxHP:
            return "increaseMaxHP";
        case SkillType::criticalChance:
            return "criticalChance";
        case SkillType::penetrationWall:
            return "penetrationWall";
        case SkillType::penetrationEnemy:
            return "penetrationEnemy";
        case SkillType::reloadSpeed:
            return "reloadSpeed";
        case SkillType::poison:
            return "poison";
        case SkillType::explosion:
            return "explosion";
        case SkillType::weaponCount:
            return "weaponCount";
    }
    return "";
}

}  // namespace gemfall
