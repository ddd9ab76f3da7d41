#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "data/TableRecords.h"

namespace gemfall {

struct Sprite;

// The skill catalogue of a match scene: the icons in skill-table order and
// the draws of the skills to offer.
class SkillManager final : public SceneSingleton<SkillManager> {
public:
    // A record of the weighted draw.
    struct GetSkillInfo {
        SkillType type = SkillType::weaponDistance;
        int prob = 0;
        // Running sum of the weights up to and including this one.
        int probTotal = 0;
    };

    // Folder of the icons; each is "<folder>/SkillNN".
    std::string skillIconPath = "Skill";
    // Gives the icon at a resource path, or none; set by the content.
    std::function<std::shared_ptr<Sprite>(const std::string& path)> iconSource;
    std::vector<std::shared_ptr<Sprite>> skillIconList;

    // Loads the icons of the skill table, in its order.
    void InitAllSkillList();
    // Up to `count` distinct skills, drawn by the table's weights.
    std::vector<SkillType> GetSkillType(int count);
    // The same draw into one list kept by the manager, valid until the next
    // draw: offers made in play allocate nothing.
    const std::vector<SkillType>& DrawSkillType(int count);
    // `count` distinct skills drawn uniformly; the same list object each call.
    const std::vector<SkillType>& GetSkillType2(int count);
    // Icon of a skill number, or none.
    std::shared_ptr<Sprite> GetImage(int skillNo) const;
    // The skill's name in code, shown until its word is found.
    static const char* GetSkillName(SkillType skill);

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<SkillManager>(*this);
    }

protected:
    // The icons follow the skill table: loaded at the start from what is
    // there, and again whenever the table loader files the skill table.
    void Start() override;

private:
    std::vector<GetSkillInfo> getListTemp;
    std::vector<SkillType> getListTemp2;
    std::vector<SkillType> listResult;
    std::vector<SkillType> drawResult;
};

}  // namespace gemfall
