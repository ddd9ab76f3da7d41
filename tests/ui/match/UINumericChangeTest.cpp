/*
 * Drives a number counter through its text field and checks the shown string after chosen frame
 * counts. SetNumber jumps a fifth of the way at once, holds there, and reaches its target within
 * 14 frames.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/match/UINumericChange.h"

namespace gemfall::test {

namespace {

class NumberTest : public EngineTest {
protected:
    NumberTest() {
        GameObject& object = GameObject::Create("Gold");
        object.AddComponent<RectTransform>();
        text_ = &object.AddComponent<Text>();
        // The object is inactive while the counter is added, so textField is already set when the
        // counter becomes active.
        object.SetActive(false);
        number_ = &object.AddComponent<UINumericChange>();
        number_->textField = text_;
        object.SetActive(true);
    }

    Text* text_ = nullptr;
    UINumericChange* number_ = nullptr;
};

TEST_F(NumberTest, CountsFromZeroToAHundredThroughTwenty) {
    EXPECT_EQ(text_->text(), "0");
    number_->SetNumber(100);
    EXPECT_EQ(text_->text(), "20");
    Step(6);
    EXPECT_EQ(text_->text(), "20");
    Step(8);
    EXPECT_EQ(text_->text(), "100");

    // The number shown already starts nothing.
    number_->SetNumber(100);
    EXPECT_EQ(text_->text(), "100");
    number_->SetNumber(50);
    // A fifth of the way down from 100 to 50 is 10, hence 90.
    EXPECT_EQ(text_->text(), "90");
    Step(14);
    EXPECT_EQ(text_->text(), "50");
}

TEST_F(NumberTest, ANewNumberStopsTheCountUnderWay) {
    number_->SetNumber(100);
    Step(3);
    number_->SetNumber(200);
    // From the 20 on show, a fifth of the way.
    EXPECT_EQ(text_->text(), "56");
    Step(14);
    EXPECT_EQ(text_->text(), "200");
}

TEST_F(NumberTest, AHiddenNumberShowsTheNewValueAtOnce) {
    // An inactive counter skips the step in between, since no frame has to run.
    number_->gameObject().SetActive(false);
    number_->SetNumber(70);
    EXPECT_EQ(text_->text(), "70");
}

}  // namespace
}  // namespace gemfall::test
