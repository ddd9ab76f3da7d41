#pragma once

#include <memory>

#include "data/TableRecords.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class Image;
class Text;

// One card of the skill choice: it spins through a few skills and settles on
// the one offered; its button takes the skill the card shows at that moment.
class UISelectSkillInfo final : public Component {
public:
    // Real seconds between the reel's pictures: a slowed fight does not
    // stretch the reel.
    static constexpr float kReelStep = 0.1f;
    // Skills the reel shows before the offered one.
    static constexpr int kReelLength = 3;

    ObjectRef<Text> skillName;
    ObjectRef<Image> skillIcon;
    // The skill offered, which the reel settles on.
    SkillType skill = SkillType::weaponDistance;
    // The skill the card shows now.
    SkillType shown = SkillType::weaponDistance;

    void SetInfo(int skillNo);
    // Posts the choice of the skill the card shows on the message bus.
    void OnSelectSkill();

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UISelectSkillInfo>(*this);
    }

protected:
    void OnCloned(const CloneMap& map) override;

private:
    Routine Reel(std::vector<SkillType> reel);
    void ShowSkill(SkillType shown);

    RoutineHandle reel_;
};

}  // namespace gemfall
