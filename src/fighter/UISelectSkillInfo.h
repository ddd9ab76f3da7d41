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
// the one offered; its button takes that skill.
class UISelectSkillInfo final : public Component {
public:
    // Seconds between the reel's pictures.
    static constexpr float kReelStep = 0.1f;
    // Skills the reel shows before the offered one.
    static constexpr int kReelLength = 3;

    ObjectRef<Text> skillName;
    ObjectRef<Image> skillIcon;
    SkillType skill = SkillType::weaponDistance;

    void SetInfo(int skillNo);
    // Posts the choice of this card's skill on the message bus.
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
