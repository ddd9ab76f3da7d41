#pragma once

namespace gemfall {

class Transform;
class UIPlay;

// Lays out the match HUD for a phone held sideways, at the 1280×720 reference
// of the canvas: counters and the level bar along the top, the kill feed on
// the right, signs and notices in the middle, the skill choice, the town
// labels and the pause panel over everything, and the templates of the HP
// bars, names, damage numbers and experience sparks it lends out.
class HudBuilder {
public:
    // Cards of the skill choice.
    static constexpr int kSkillCardCount = 3;
    // The skill choice's band along the bottom, in canvas units.
    static constexpr float kSkillBandWidth = 690.0f;
    static constexpr float kSkillBandHeight = 270.0f;
    // Rows of the ranking list.
    static constexpr int kRecordRowCount = 3;

    // A canvas with the HUD on it, inactive: the match shows it, and the HUD
    // makes its pools when it is first shown.
    static UIPlay& Build(Transform* parent = nullptr);
};

}  // namespace gemfall
