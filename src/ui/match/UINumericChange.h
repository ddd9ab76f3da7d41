#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace gemfall {

class Text;

// A number that counts to its new value for a moment (the lobby's gold).
class UINumericChange final : public Component {
public:
    // Seconds a count runs before the text shows the new number.
    static constexpr float kCountTime = 0.2f;
    // The count shows this fraction of the way from the old number.
    static constexpr float kCountStep = 0.2f;

    ObjectRef<Text> textField;

    // Counts from the number shown to `n`; nothing when `n` is shown already.
    void SetNumber(int n);
    // The number the text shows or counts to.
    int GetNumber() const { return target_; }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UINumericChange>(*this);
    }

protected:
    void Awake() override;
    void OnCloned(const CloneMap& map) override;

private:
    Routine Count(int from, int to);
    void Show(int number);

    RoutineHandle count_;
    // The number on the text now.
    int shown_ = 0;
    int target_ = 0;
};

}  // namespace gemfall
