/*
 * Shows a grade and the experience within it, either at once through SetInfo or as a timed fill
 * through ShowGetExp. Experience is a running total, and the grade table gives the total at which
 * a grade starts, so the gauge shows differences between totals. ShowGetExp runs FillGauge as a
 * routine while the badge is active; the fill is only for show, and ShowProfile puts the
 * registered profile's values on the badge at the end.
 */
#include "ui/lobby/UIUserLv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "data/TableManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserDataManager.h"
#include "ui/UIConfig.h"

namespace gemfall {

namespace {

const UserDataManager* ShownProfile() {
    return UserDataManager::Registered();
}

// Grade 0 (a profile from before grades began at 1) is shown as 1.
int ShownGrade(int grade) {
    return std::max(grade, 1);
}

// The callers take -1 as the sign that the grade does not exist, which is how they recognise the
// top grade: asking for the one after it gives -1.
int GradeExp(int grade) {
    return TableManager::instance().GetGradeExp(grade);
}

}  // namespace

void UIUserLv::Awake() {
    if (!sound) {
        AudioSource& source = gameObject().AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        sound = ObjectRef<AudioSource>(&source);
    }
}

void UIUserLv::OnCloned(const CloneMap& map) {
    // A copy must drive its own widgets, not those it was copied from. The clip is not remapped,
    // as copies share it.
    expText = map.Remap(expText);
    expGauge = map.Remap(expGauge);
    gradeText = map.Remap(gradeText);
    LevelGrade = map.Remap(LevelGrade);
    LevelGradeSub = map.Remap(LevelGradeSub);
    sound = map.Remap(sound);
}

GameObject* UIUserLv::GetGradeIcon() const {
    const Image* badge = LevelGrade.Get();
    return badge != nullptr ? &badge->gameObject() : nullptr;
}

void UIUserLv::SetInfo(int grade, int exp) {
    const int shown = ShownGrade(grade);
    ShowGrade(shown);
    // With grade 3 starting at 100 and grade 4 at 220, a total of 135 is shown as 35 of 120.
    const int start = GradeExp(shown);
    const int next = GradeExp(shown + 1);
    if (next == -1) {
        const UserDataManager* profile = ShownProfile();
        ShowMax(exp - GradeExp(ShownGrade(profile != nullptr ? profile->GetGrade() : shown)));
        return;
    }
    ShowProgress(exp - start, next - start);
}

// `finish` may be empty. On the two paths without a fill it runs before this method returns, so
// the caller must be ready for it by then.
void UIUserLv::ShowGetExp(int prevGrade, int startExp, int addExp, std::function<void()> finish) {
    const int grade = ShownGrade(prevGrade);
    ShowGrade(grade);
    const int next = GradeExp(grade + 1);
    if (next == -1) {
        ShowProfile();
        if (finish) {
            finish();
        }
        return;
    }
    if (gameObject().activeInHierarchy()) {
        StartRoutine(FillGauge(grade, startExp, addExp, next, std::move(finish)));
        return;
    }
    // Off screen nothing fills, but whoever waits on the gain hears of it.
    ShowProfile();
    if (finish) {
        finish();
    }
}

Routine UIUserLv::FillGauge(int prevGrade, int startExp, int addExp, int nextExp,
                            std::function<void()> finish) {
    int grade = prevGrade;
    int base = GradeExp(grade);
    // Kept as a fraction: a gain of 30 adds only about half a point a step, which an integer would
    // lose.
    double value = startExp - base;
    int span = nextExp - base;
    const double rate = addExp / kFillSeconds;
    ShowProgress(static_cast<int>(value), span);
    if (AudioSource* player = sound.Get(); player != nullptr && clipExpUp) {
        player->SetClip(clipExpUp);
        player->SetLoop(true);
        player->Play();
    }
    double elapsed = 0.0;
    double last = Time::time();
    while (elapsed < kFillSeconds) {
        co_await WaitSeconds(kFillStep);
        const double now = Time::time();
        // Measured from the clock, since a wait can end later than asked; the fill then keeps its
        // rate at low frame rates. The last step may overshoot, which ShowProfile corrects.
        elapsed += now - last;
        value += (now - last) * rate;
        last = now;
        ShowProgress(static_cast<int>(value), span);
        if (value < span) {
            continue;
        }
        // A grade reached: the gauge starts again from empty, the excess
        // dropped, unless that grade is the top one.
        ++grade;
        ShowGrade(grade);
        base = GradeExp(grade);
        const int next = GradeExp(grade + 1);
        // No further grade to fill towards, so the fill ends here even if time is left.
        if (next == -1) {
            const UserDataManager* profile = ShownProfile();
            ShowMax((profile != nullptr ? profile->GetExp() : 0) - base);
            break;
        }
        value = 0.0;
        span = next - base;
    }
    // Whatever the fill showed, the badge ends on the profile's values.
    ShowProfile();
    co_await WaitSeconds(kFinishWait);
    // The looping clip plays on through the pause and has to be stopped by hand. The reference is
    // looked up again because the source may have gone during the waits.
    if (AudioSource* player = sound.Get()) {
        player->Stop();
    }
    if (finish) {
        finish();
    }
}

void UIUserLv::ShowProfile() {
    const UserDataManager* profile = ShownProfile();
    // Without a profile the badge keeps what it last showed.
    if (profile == nullptr) {
        return;
    }
    SetInfo(profile->GetGrade(), profile->GetExp());
}

void UIUserLv::ShowGrade(int grade) {
    if (Text* text = gradeText.Get()) {
        std::array<char, 16> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), grade).ptr;
        text->SetText(
            std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }
    if (const UIConfig* config = UIConfig::Registered()) {
        config->SetGradeBadge(LevelGrade.Get(), LevelGradeSub.Get(), grade);
    }
}

void UIUserLv::ShowProgress(int value, int span) {
    SetExpText(value, "/", span);
    if (Image* gauge = expGauge.Get()) {
        // A span of zero or less shows a full gauge rather than dividing by it. The clamp covers
        // totals outside the grade, such as a fill step that overshoots.
        gauge->fillAmount =
            span > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(span), 0.0f, 1.0f)
                     : 1.0f;
    }
}

void UIUserLv::ShowMax(int value) {
    // The negative span tells SetExpText to write no number after the suffix.
    SetExpText(value, "/MAX", -1);
    if (Image* gauge = expGauge.Get()) {
        gauge->fillAmount = 1.0f;
    }
}

// Written into a buffer on the stack: the fill changes the text every frame
// and allocates nothing for it.
void UIUserLv::SetExpText(int value, const char* suffix, int span) {
    Text* text = expText.Get();
    if (text == nullptr) {
        return;
    }
    // An int takes at most 11 characters, so value, the longest suffix "/MAX" and a span fit into
    // 40. A longer suffix has to be checked against this size, as the copy loop has no bound.
    std::array<char, 40> buffer{};
    char* at = std::to_chars(buffer.data(), buffer.data() + 12, value).ptr;
    for (const char* c = suffix; *c != '\0'; ++c) {
        *at++ = *c;
    }
    if (span >= 0) {
        at = std::to_chars(at, buffer.data() + buffer.size(), span).ptr;
    }
    const std::string_view shown(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
    // Many fill steps give the same whole number; the text is set only when it differs.
    if (text->text() != shown) {
        text->SetText(shown);
    }
}

}  // namespace gemfall
