#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;

// The player's level badge: the grade on its badge pictures and the
// experience gauge of the grade, which can also fill up over a second to
// show experience just won.
class UIUserLv final : public Component {
public:
    // Seconds the gauge takes to show experience won, its step, and the
    // pause on the final values before the caller hears of the end.
    static constexpr float kFillSeconds = 1.0f;
    static constexpr float kFillStep = 0.016666f;
    static constexpr float kFinishWait = 0.5f;

    // Set by the scene.
    ObjectRef<Text> expText;
    // A fill from 0 to 1.
    ObjectRef<Image> expGauge;
    ObjectRef<Text> gradeText;
    // The grade badge's main and small pictures.
    ObjectRef<Image> LevelGrade;
    ObjectRef<Image> LevelGradeSub;
    // Loops while the gauge fills.
    std::shared_ptr<AudioClip> clipExpUp;
    // Added to the badge's own object when it wakes, if the scene gave none.
    ObjectRef<AudioSource> sound;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UIUserLv>(*this); }

    // Shows `grade` (0 as 1) and how far `exp` is into it: "35/120", or the
    // experience past the top grade's start and "/MAX" with a full gauge.
    void SetInfo(int grade, int exp);
    // Fills the gauge from `startExp` of grade `prevGrade` by `addExp` over a
    // second, through every grade reached, then shows the profile's real
    // values and calls `finish`. Off screen, or from the top grade, it shows
    // the profile at once and calls `finish` straight away.
    void ShowGetExp(int prevGrade, int startExp, int addExp, std::function<void()> finish);
    // Where experience flies to.
    GameObject* GetGradeIcon() const;

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine FillGauge(int prevGrade, int startExp, int addExp, int nextExp,
                      std::function<void()> finish);
    void ShowGrade(int grade);
    // "value/span" and the fill value / span.
    void ShowProgress(int value, int span);
    // "value/MAX" and a full gauge.
    void ShowMax(int value);
    // The profile's grade and experience as SetInfo shows them.
    void ShowProfile();
    void SetExpText(int value, const char* suffix, int span);
};

}  // namespace gemfall
