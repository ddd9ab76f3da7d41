/*
 * Lays out the settings and nickname pop-ups under one root. Each starts as a frame whose game
 * object gets its pop-up component; the controls are then placed on the frame's face, their
 * presses bound to the component's methods and the texts it writes to stored in its fields. The
 * component has to exist before the controls, since handlers and fields both refer to it. At the
 * end the frame's game object is stored in the manager.
 */
#include "content/SettingsPopupBuilder.h"

#include <optional>

#include "commerce/AdSettings.h"
#include "content/PopupFrames.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"
#include "ui/popups/UIPopupManager.h"
#include "ui/popups/UIPopup_ChangeNickName.h"
#include "ui/popups/UIPopup_Setting.h"

namespace gemfall {

using namespace UIElements;
using namespace PopupFrames;

namespace {

constexpr glm::vec2 kSettingSize{620.0f, 560.0f};
constexpr glm::vec2 kRowSize{520.0f, 66.0f};
// Distance from one row to the next: rows 66 high leave a gap of 14. Row 4 comes out at -116 - 80
// * 4 = -436.
constexpr float kSettingsRowStep = 80.0f;

// One setting: a wide button whose caption the pop-up fills.
Text& SettingRow(Transform& face, const char* name, int row, UIPopup_Setting& popup,
                 void (UIPopup_Setting::*press)(), GameObject** button = nullptr) {
    const UIPalette& colors = Palette();
    // Passes 0 where a fixed caption would have a WordID, because the text comes from the empty
    // label made below.
    Button& wide = MakeButton(face, name, {0.5f, 1.0f},
                              {0.0f, -116.0f - kSettingsRowStep * static_cast<float>(row)},
                              kRowSize, 0, colors.popupBand, colors.ink);
    // The member pointer is captured by value, so the handler does not depend on this call's
    // locals later.
    OnClick(wide, popup, [press](UIPopup_Setting& shown) { (shown.*press)(); });
    if (button != nullptr) {
        *button = &wide.gameObject();
    }
    return Label(Filling(wide.transform(), "Caption", 8.0f), "", 28.0f, colors.ink);
}

void BuildSetting(Transform& root, UIPopupManager& manager) {
    Frame frame = MakeFrame(root, "Popup_Setting", kSettingSize, WordID::SettingsTitle);
    auto& popup = frame.popup.AddComponent<UIPopup_Setting>();
    Transform& face = frame.face.transform();
    GameObject* sound = nullptr;
    popup.Sound = &SettingRow(face, "ButtonSound", 0, popup, &UIPopup_Setting::OnSound, &sound);
    popup.soundButton = sound;
    popup.Notification =
        &SettingRow(face, "ButtonNotification", 1, popup, &UIPopup_Setting::OnNotification);
    popup.Language = &SettingRow(face, "ButtonLanguage", 2, popup, &UIPopup_Setting::OnLanguage);
    popup.Review = &SettingRow(face, "ButtonReview", 3, popup, &UIPopup_Setting::OnReview);
    const UIPalette& colors = Palette();
    // Takes the place of row 4 but is made by hand, since its caption is a fixed word and its
    // colours differ from the rows above.
    OnClick(
        MakeButton(face, "ButtonNickName", {0.5f, 1.0f}, {0.0f, -116.0f - kSettingsRowStep * 4.0f},
                   kRowSize, WordID::ChangeNickname, colors.secondary, colors.darkInk),
        popup, [](UIPopup_Setting& shown) { shown.OnChangeNickName(); });
    OnClick(CloseButton(face), popup, [](UIPopup_Setting& shown) { shown.OnClose(); });
    // The game's store page, where its own advertisement leads too.
    if (const std::optional<AdSettings>& settings = AdSettings::Current()) {
        // Without ad settings the field keeps the value the component gave it.
        popup.storePageUrl = settings->creativeUrl;
    }
    manager.Popup_Setting = &frame.popup;
}

void BuildNickName(Transform& root, UIPopupManager& manager) {
    const UIPalette& colors = Palette();
    Frame frame = MakeFrame(root, "Pop_ChangeNickName", {700.0f, 420.0f}, WordID::ChangeNickname);
    auto& popup = frame.popup.AddComponent<UIPopup_ChangeNickName>();
    Transform& face = frame.face.transform();

    // The box spans -304 to 216 across and the Hangul switch 240 to 312, so a change to either
    // width or offset must keep the 24 between them.
    RectTransform& box =
        Element(face, "InputNickName", {0.5f, 1.0f}, {-44.0f, -120.0f}, {520.0f, 72.0f});
    Box(box, {0.97f, 0.97f, 0.99f, 1.0f}, 14.0f, true);
    // Cuts the text at the box's edge, so a long nickname does not run over the switch to its
    // right.
    box.clipsChildren = true;
    auto& field = box.gameObject().AddComponent<InputField>();
    Text& shown = Label(Filling(box.transform(), "Text", 16.0f), "", 32.0f, colors.darkInk,
                        TextAnchor::MiddleLeft, false);
    shown.SetOverflow(TextOverflow::Clip);
    // Same inset and alignment as the typed text, so the hint stands where the name will begin.
    Text& hint = Word(Filling(box.transform(), "Placeholder", 16.0f), WordID::Nickname, 30.0f,
                      {0.55f, 0.57f, 0.62f, 1.0f}, TextAnchor::MiddleLeft, false);
    field.textComponent = &shown;
    field.placeholder = &hint;
    popup.inputNickName = &field;

    Button& toggle = MakeButton(face, "ButtonHangul", {0.5f, 1.0f}, {276.0f, -120.0f},
                                {72.0f, 72.0f}, 0, colors.blue, colors.darkInk);
    popup.hangulCaption =
        &Label(Filling(toggle.transform(), "Caption", 6.0f), "", 30.0f, colors.darkInk);
    OnClick(toggle, popup, [](UIPopup_ChangeNickName& shown) { shown.OnToggleHangul(); });

    Text& keys =
        Word(Element(face, "HangulHint", {0.5f, 1.0f}, {0.0f, -200.0f}, {620.0f, 30.0f}),
             WordID::HangulKeysHint, 20.0f, colors.secondary, TextAnchor::MiddleCenter, false);
    // The element is 30 high, too low for a second line at size 20.
    keys.SetWrap(false);
    popup.alertMsg =
        &Label(Element(face, "AlertMsg", {0.5f, 1.0f}, {0.0f, -240.0f}, {620.0f, 40.0f}), "", 24.0f,
               colors.red);

    OnClick(
        ActionButton(face, "ButtonCancel", {0.5f, 0.0f}, {-140.0f, 34.0f}, WordID::Cancel, false),
        popup, [](UIPopup_ChangeNickName& shown) { shown.OnCancel(); });
    OnClick(ActionButton(face, "ButtonOK", {0.5f, 0.0f}, {140.0f, 34.0f}, WordID::Ok, true), popup,
            [](UIPopup_ChangeNickName& shown) { shown.OnOK(); });
    manager.Pop_ChangeNickName = &frame.popup;
}

}  // namespace

void SettingsPopupBuilder::Build(Transform& root, UIPopupManager& manager) {
    BuildSetting(root, manager);
    BuildNickName(root, manager);
}

}  // namespace gemfall
