/*
 * Builds the in-match HUD as a tree of interface elements and hands its parts to one UIPlay
 * component. HudBuilder::Build makes an inactive root, then runs the section builders in turn;
 * each adds elements under the root and stores in the UIPlay what it must later show, move or fill
 * in. Later siblings are drawn over earlier ones, so the order of the builders is also the order
 * of the layers. Many parts are left inactive here, among them patterns for bars, names, markers
 * and damage numbers. InitUI runs after the builders, when the fields are filled.
 */
#include "content/HudBuilder.h"

#include <memory>
#include <string>

#include "content/HudPictures.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "fighter/UISelectSkillInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UIConfig.h"
#include "ui/match/UIHPInfo.h"
#include "ui/match/UIIndicator.h"
#include "ui/match/UIPlay.h"
#include "ui/match/UIPlayerRecord.h"
#include "ui/match/UIPlayerkillInfo.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/TweenCurveUIPosition.h"

namespace gemfall {

using namespace UIElements;

namespace {

// The interface's colours, as the lobby and the pop-ups are drawn in.
const UIPalette kColors;
// These colours are read from kColors and must stay below it, because objects at namespace scope
// in one file are initialised from top to bottom.
const glm::vec4 kInk = kColors.ink;
const glm::vec4 kShadow = kColors.shadow;
const glm::vec4 kPanel = kColors.panel;
const glm::vec4 kBlue = kColors.blue;
const glm::vec4 kRed = kColors.red;
const glm::vec4 kGold = kColors.gold;
const glm::vec4 kGreen = kColors.green;
const glm::vec4 kAccent = kColors.accent;

Image& Picture(RectTransform& rect, HudPictures::Kind kind, glm::vec4 color = glm::vec4(1.0f)) {
    // The result of Get is dereferenced without a check, so a kind passed here must have a
    // picture.
    return UIElements::Picture(rect, *HudPictures::Get(kind), color);
}

// A big sign with a drop shadow: two texts under one object.
GameObject& Sign(Transform& parent, std::string name, glm::vec2 position, int word, float size,
                 glm::vec4 color) {
    // The height follows the letters: a size of 110 gives a box 154 high. The width is fixed at
    // 900, whatever the word.
    RectTransform& root =
        Element(parent, std::move(name), {0.5f, 0.5f}, position, {900.0f, size * 1.4f});
    RectTransform& shadow = Filling(root.transform(), "Shadow");
    // The offset grows with the letters, 5.5 across and 6.6 down at size 110, so small and large
    // signs look alike. The shadow is made before the face so that it lies beneath it.
    shadow.anchoredPosition = {size * 0.05f, -size * 0.06f};
    Word(shadow, word, size, kShadow);
    Word(Filling(root.transform(), "Face"), word, size, color);
    return root.gameObject();
}

// A pill of the top bar with a picture and a number.
Text& Counter(RectTransform& pill, HudPictures::Kind kind, glm::vec4 tint) {
    // A corner radius of half the height makes the ends round: 26 for the top bar's pills, which
    // are 52 high. The pill's size must therefore be set before this call.
    Box(pill, kPanel, pill.sizeDelta.y * 0.5f);
    Picture(Element(pill.transform(), "Icon", {0.0f, 0.5f}, {14.0f, 0.0f}, {30.0f, 30.0f}), kind,
            tint);
    return Label(Element(pill.transform(), "Count", {1.0f, 0.5f}, {-16.0f, 0.0f}, {80.0f, 40.0f}),
                 "0", 28.0f, kInk, TextAnchor::MiddleRight);
}

Button& MakeButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, int word, glm::vec4 face) {
    // Adds the dark lettering shared by the HUD's buttons, which suits their bright faces.
    return UIElements::MakeButton(parent, std::move(name), anchor, position, size, word, face,
                                  {0.12f, 0.08f, 0.02f, 1.0f});
}

void BuildTopBar(Transform& root, UIPlay& hud) {
    // Level badge and experience bar, top left.
    RectTransform& level = Element(root, "Level", {0.0f, 1.0f}, {24.0f, -18.0f}, {76.0f, 76.0f});
    Box(level, kBlue, 38.0f);
    // The inset of 5 on both sides leaves 66 of the badge's 76 units, so a radius of 33 keeps the
    // inner disc round and the outer one shows as a ring.
    Box(Filling(level.transform(), "Inner", 5.0f), {0.1f, 0.22f, 0.45f, 1.0f}, 33.0f);
    hud.playLevel = &Label(Filling(level.transform(), "Text"), "Lv 1", 22.0f, kInk);
    // A negative inset grows the element beyond its parent: 76 plus 8 on both sides is 92, hence
    // the radius of 46. Change the two together.
    RectTransform& hit = Filling(level.transform(), "ExpHit", -8.0f);
    Box(hit, {1.0f, 0.95f, 0.6f, 0.55f}, 46.0f);
    hud.ExpHit = &hit.gameObject();
    // Nothing is drawn on this tiny element; it marks a place in the middle of the level badge.
    hud.expGaugeCurrent = &Element(level.transform(), "ExpTarget", {0.5f, 0.5f}, {}, {2.0f, 2.0f});

    RectTransform& track =
        Element(root, "ExpGauge", {0.0f, 1.0f}, {108.0f, -47.0f}, {250.0f, 18.0f});
    Box(track, kPanel, 9.0f);
    RectTransform& fill = Filling(track.transform(), "Fill");
    Box(fill, kGold, 9.0f);
    auto& gauge = track.gameObject().AddComponent<Slider>();
    // The slider serves as a gauge here, so the player cannot drag it. Setting the value without
    // notice keeps listeners from taking the first fill for a change.
    gauge.interactable = false;
    gauge.fillRect = &fill;
    gauge.SetValueWithoutNotify(0.0f);
    hud.playExpGauge = &gauge;
    Word(Element(root, "ExpCaption", {0.0f, 1.0f}, {110.0f, -22.0f}, {200.0f, 22.0f}),
         WordID::ExpCaption, 16.0f, {1.0f, 0.9f, 0.6f, 1.0f}, TextAnchor::MiddleLeft);

    // Fighters alive and the player's kills, top centre.
    RectTransform& alive =
        Element(root, "AliveInfo", {0.5f, 1.0f}, {-82.0f, -20.0f}, {150.0f, 52.0f});
    // The alive and kill pills are 150 wide and stand 82 to either side of the middle, which
    // leaves 14 between them.
    hud.AliveCount = &Counter(alive, HudPictures::Kind::Alive, kInk);
    hud.AliveInfo = &alive.gameObject();
    RectTransform& kills =
        Element(root, "KillCount", {0.5f, 1.0f}, {82.0f, -20.0f}, {150.0f, 52.0f});
    hud.KillCountText = &Counter(kills, HudPictures::Kind::Kill, {1.0f, 0.75f, 0.7f, 1.0f});
    hud.KillCount = &kills.gameObject();

    RectTransform& clock = Element(root, "GameTime", {0.5f, 1.0f}, {0.0f, -82.0f}, {160.0f, 40.0f});
    hud.gameTimeText = &Label(clock, "00:00", 30.0f, kInk);
    // The HUD gets both colours so that it can switch the clock between them; the label itself
    // starts in the normal one.
    hud.gameTimeNormalColor = kInk;
    hud.gameTimeWarningColor = kRed;
    auto& pop = clock.gameObject().AddComponent<TweenCurveScale>();
    // The clock starts half as large again and shrinks to its true size. To must stay at 1, or the
    // clock would rest at the wrong scale.
    pop.From = {1.5f, 1.5f, 1.0f};
    pop.To = {1.0f, 1.0f, 1.0f};
    pop.curveSpeed = 4.0f;
    hud.gameTime = &clock.gameObject();

    // Pause button, top right.
    Button& pause = MakeButton(root, "Button_GamePause", {1.0f, 1.0f}, {-22.0f, -20.0f},
                               {60.0f, 60.0f}, 0, kPanel);
    // The pause sign is drawn as two bars on the button's face, their centres 18 apart.
    for (float x : {-9.0f, 9.0f}) {
        Box(Element(pause.transform(), "Bar", {0.5f, 0.5f}, {x, 0.0f}, {10.0f, 28.0f}), kInk, 3.0f);
    }
    OnClick(pause, hud, [](UIPlay& shown) { shown.OnGamePause(); });
    hud.Button_GamePause = &pause.gameObject();
}

void BuildKillFeed(Transform& root, UIPlay& hud) {
    RectTransform& feed =
        Element(root, "KillInfo_Base", {1.0f, 1.0f}, {-22.0f, -96.0f}, {340.0f, 380.0f});
    // This one line is the pattern for the feed. Its parts fill the 340 units from left to right:
    // killer 12 to 152, blades 158 to 182, victim 188 to 328. Both names are aligned towards the
    // blades, so short names stay close to them.
    RectTransform& line = Element(feed.transform(), "Kill_Info", {1.0f, 1.0f}, {}, {340.0f, 36.0f});
    Box(Filling(line.transform(), "Back", 2.0f), kPanel, 15.0f);
    auto& info = line.gameObject().AddComponent<UIPlayerkillInfo>();
    info.killUserName =
        &Label(Element(line.transform(), "Killer", {0.0f, 0.5f}, {12.0f, 0.0f}, {140.0f, 30.0f}),
               "", 18.0f, {0.7f, 0.85f, 1.0f, 1.0f}, TextAnchor::MiddleRight);
    Picture(Element(line.transform(), "Blades", {0.0f, 0.5f}, {158.0f, 0.0f}, {24.0f, 24.0f}),
            HudPictures::Kind::Blades);
    info.killedUserName =
        &Label(Element(line.transform(), "Victim", {0.0f, 0.5f}, {188.0f, 0.0f}, {140.0f, 30.0f}),
               "", 18.0f, {1.0f, 0.75f, 0.7f, 1.0f}, TextAnchor::MiddleLeft);
    // The pattern stays hidden; the HUD gets it together with the feed it belongs under.
    line.gameObject().SetActive(false);
    hud.kill_Info = &line.gameObject();
    hud.killInfo_Base = &feed.gameObject();
}

// A notice in a dark pill, top centre.
Text& Notice(Transform& root, std::string name, float top, float width, glm::vec4 color) {
    RectTransform& rect =
        Element(root, std::move(name), {0.5f, 1.0f}, {0.0f, -top}, {width, 46.0f});
    Box(rect, kPanel, 23.0f);
    Text& text = Label(Filling(rect.transform(), "Text", 12.0f), "", 22.0f, color);
    // The whole pill is hidden, not just its text, so showing a notice means activating the text's
    // parent. The caller gets the text and reaches the pill through it.
    rect.gameObject().SetActive(false);
    return text;
}

void BuildNotices(Transform& root, UIPlay& hud) {
    // Signs that replace one another share a place: the ready and fight signs at 60 above the
    // middle, the two hit signs at 175. Showing both of a pair at once would print one over the
    // other.
    hud.readyText = &Sign(root, "ReadyText", {0.0f, 60.0f}, WordID::ReadySign, 110.0f, kInk);
    hud.readyStart =
        &Sign(root, "ReadyStart", {0.0f, 60.0f}, WordID::FightSign, 130.0f, kAccent);
    hud.HitMessage = &Sign(root, "HitMessage", {0.0f, 175.0f}, WordID::HitSign, 48.0f,
                           {1.0f, 0.95f, 0.55f, 1.0f});
    hud.HitCriticalMessage = &Sign(root, "HitCriticalMessage", {0.0f, 175.0f},
                                   WordID::CriticalSign, 60.0f, {1.0f, 0.45f, 0.2f, 1.0f});
    hud.LvupMessage =
        &Sign(root, "LvupMessage", {0.0f, -120.0f}, WordID::LevelUpSign, 58.0f, kGold);
    // The step's end: the word and, under it, the place among the fighters.
    const auto banner = [&](const char* name, int word, glm::vec4 color) -> Text& {
        // Above the player's fighter in the middle, which stays in sight.
        GameObject& sign = Sign(root, name, {0.0f, 175.0f}, word, 120.0f, color);
        RectTransform& pill =
            Element(sign.transform(), "Place", {0.5f, 0.0f}, {0.0f, -20.0f}, {180.0f, 52.0f});
        Box(pill, kPanel, 26.0f);
        Text& place = Label(pill, "1/1", 34.0f, kInk);
        sign.SetActive(false);
        return place;
    };
    hud.victoryPlace = &banner("VictoryBanner", WordID::VictorySign, kGold);
    // The helper returns the place text, and the banner is found as its parent. Putting another
    // element between the two would make this field point at the wrong object.
    hud.victoryBanner = &hud.victoryPlace->transform().parent()->gameObject();
    hud.defeatPlace = &banner("DefeatBanner", WordID::DefeatSign, {1.0f, 0.45f, 0.4f, 1.0f});
    hud.defeatBanner = &hud.defeatPlace->transform().parent()->gameObject();

    // The kill notices sit apart from the skill result so that both can show.
    Text& kill = Notice(root, "KillMessage", 130.0f, 460.0f, kGold);
    // The notice takes up 130 to 176 below the top edge and the skill result starts at 186, so
    // moving or enlarging either can make them overlap. The two kill notices share one place.
    hud.killMessage = &kill;
    Text& killed = Notice(root, "KilledMessage", 130.0f, 520.0f, {1.0f, 0.6f, 0.55f, 1.0f});
    hud.killedMessage = &killed;
    // The portrait hangs on the pill itself, so it appears and disappears with the notice. At -52
    // and 56 wide it reaches 4 units into the pill's left end.
    Transform& killedBox = *killed.transform().parent();
    RectTransform& portrait =
        Element(killedBox, "KillUserImg", {0.0f, 0.5f}, {-52.0f, 0.0f}, {56.0f, 56.0f});
    hud.killUserImg = &portrait.gameObject().AddComponent<Image>();
    // The portrait is there to be seen and must not catch touches meant for what lies beneath it.
    hud.killUserImg->raycastTarget = false;
    hud.killUserLv =
        &Label(Element(portrait.transform(), "Lv", {0.5f, 0.0f}, {0.0f, -4.0f}, {56.0f, 20.0f}), "",
               16.0f, kInk);

    RectTransform& result =
        Element(root, "SelectSkillResult", {0.5f, 1.0f}, {0.0f, -186.0f}, {460.0f, 70.0f});
    Box(result, kPanel, 20.0f);
    RectTransform& icon =
        Element(result.transform(), "Icon", {0.0f, 0.5f}, {8.0f, 0.0f}, {56.0f, 56.0f});
    hud.selectSkillIcon = &icon.gameObject().AddComponent<Image>();
    hud.selectSkillIcon->raycastTarget = false;
    Text& desc =
        Label(Element(result.transform(), "Desc", {0.0f, 0.5f}, {76.0f, 0.0f}, {370.0f, 60.0f}), "",
              20.0f, kInk, TextAnchor::MiddleLeft, false);
    // Descriptions vary in length, so the text may break into lines within its 370 units instead
    // of running out of the box.
    desc.SetWrap(true);
    hud.selectSkillInfo = &desc;
    result.gameObject().SetActive(false);
    hud.selectSkillResult = &result.gameObject();

    RectTransform& guide = Element(root, "HPGuide", {0.5f, 0.0f}, {0.0f, 120.0f}, {520.0f, 40.0f});
    Word(guide, WordID::LowHpHint, 20.0f, {1.0f, 0.7f, 0.65f, 1.0f});
    guide.gameObject().SetActive(false);
    hud.HPGuide = &guide.gameObject();
}

void BuildFloatingTemplates(Transform& root, UIPlay& hud) {
    // Bars and names lie under everything else of the HUD.
    RectTransform& bars = Filling(root, "HP_Base");
    RectTransform& names = Filling(root, "HP_BaseText");
    hud.HP_Base = &bars.gameObject();
    hud.HP_BaseText = &names.gameObject();

    RectTransform& bar = Element(bars.transform(), "HP_UI", {0.0f, 0.0f}, {}, {84.0f, 13.0f});
    // A negative pivot puts the anchor point below the element: the bar's lower edge floats 0.3 of
    // its height, 3.9 units, above the point it is placed on.
    bar.pivot = {0.5f, -0.3f};
    Box(bar, {0.06f, 0.07f, 0.1f, 0.85f}, 5.0f);
    RectTransform& fill = Filling(bar.transform(), "Fill", 2.0f);
    Image& fillImage = Box(fill, kBlue, 3.5f);
    auto& slider = bar.gameObject().AddComponent<Slider>();
    slider.interactable = false;
    // The range is set before the value so that 100 stands for a full bar.
    slider.minValue = 0.0f;
    slider.maxValue = 100.0f;
    slider.fillRect = &fill;
    slider.SetValueWithoutNotify(100.0f);
    // The same component serves the bar and the name, with different fields set: slider, fill and
    // team colours here, nickname and gem icon on the name. Code that handles one must not count
    // on the other's fields.
    auto& barInfo = bar.gameObject().AddComponent<UIHPInfo>();
    barInfo.HPBar = &slider;
    barInfo.Fill = &fillImage;
    barInfo.blueTeam = kBlue;
    barInfo.redTeam = kRed;
    bar.gameObject().SetActive(false);
    hud.HP_UI = &bar.gameObject();

    RectTransform& name =
        Element(names.transform(), "HP_UIText", {0.0f, 0.0f}, {}, {130.0f, 22.0f});
    // The name's lower edge lies 17.6 units above its point. The bar ends at 16.9, so when both
    // are put on the same point the name sits right above the bar.
    name.pivot = {0.5f, -0.8f};
    Box(name, {0.05f, 0.06f, 0.1f, 0.5f}, 11.0f);
    auto& nameInfo = name.gameObject().AddComponent<UIHPInfo>();
    nameInfo.nickName = &Label(Filling(name.transform(), "Text", 2.0f), "", 16.0f, kInk);
    RectTransform& gem =
        Element(name.transform(), "Gem", {1.0f, 0.5f}, {20.0f, 0.0f}, {18.0f, 18.0f});
    Picture(gem, HudPictures::Kind::Gem);
    // Fighters' gem counts are not shown over them.
    gem.gameObject().SetActive(false);
    nameInfo.gemIcon = &gem.gameObject();
    name.gameObject().SetActive(false);
    hud.HP_UIText = &name.gameObject();

    // Gem markers at the screen's edge.
    RectTransform& markers = Filling(root, "Indicator_Base");
    RectTransform& markerTexts = Filling(root, "Indicator_BaseText");
    hud.Indicator_Base = &markers.gameObject();
    hud.Indicator_BaseText = &markerTexts.gameObject();
    RectTransform& marker =
        Element(markers.transform(), "Gem_Indicator", {0.0f, 0.0f}, {}, {40.0f, 40.0f});
    marker.pivot = {0.5f, 0.5f};
    Picture(marker, HudPictures::Kind::Gem);
    marker.gameObject().AddComponent<UIIndicator>();
    marker.gameObject().SetActive(false);
    hud.Gem_Indicator = &marker.gameObject();
    RectTransform& markerText =
        Element(markerTexts.transform(), "Gem_IndicatorText", {0.0f, 0.0f}, {}, {60.0f, 24.0f});
    // The pivot lies above the element, so the text hangs below its point: its top edge is 0.6 of
    // 24, or 14.4 units, down, over the lower part of the marker.
    markerText.pivot = {0.5f, 1.6f};
    markerText.gameObject().AddComponent<UIIndicator>().gemAmount =
        &Label(markerText, "0", 18.0f, kInk);
    markerText.gameObject().SetActive(false);
    hud.Gem_IndicatorText = &markerText.gameObject();

    // Damage numbers pop in large and settle.
    RectTransform& numbers = Filling(root, "DamageUI");
    const auto number = [&](const char* nameOfTemplate, glm::vec4 color,
                            float size = 38.0f) -> GameObject& {
        // The box follows the letters: 152 wide for the usual size of 38 and 216 for the critical
        // 54.
        RectTransform& rect = Element(numbers.transform(), nameOfTemplate, {0.0f, 0.0f}, {},
                                      {size * 4.0f, size * 1.35f});
        // Centred on the point it is put on, and popping about its middle.
        rect.pivot = {0.5f, 0.5f};
        // The number is written twice, as shadow and face, so both texts have to be changed
        // together or the old shadow would show behind the new figure.
        RectTransform& shadow = Filling(rect.transform(), "Shadow");
        shadow.anchoredPosition = {2.0f, -3.0f};
        Label(shadow, "0", size, kShadow);
        Label(Filling(rect.transform(), "Face"), "0", size, color);
        auto& pop = rect.gameObject().AddComponent<TweenCurveScale>();
        // The number starts at 1.9 times its size and ends at 1, so the letter size given above is
        // the one it settles at.
        pop.From = {1.9f, 1.9f, 1.0f};
        pop.To = {1.0f, 1.0f, 1.0f};
        pop.curveSpeed = 6.0f;
        rect.gameObject().SetActive(false);
        return rect.gameObject();
    };
    hud.DamageUIBlue = &number("DamageUIBlue", {0.45f, 0.78f, 1.0f, 1.0f});
    hud.DamageUIRed = &number("DamageUIRed", {1.0f, 0.32f, 0.28f, 1.0f});
    // The player's critical blows: larger, in the hot colour of the critical sign.
    hud.DamageUICritical = &number("DamageUICritical", {1.0f, 0.62f, 0.15f, 1.0f}, 54.0f);

    RectTransform& sparks = Filling(root, "ExpEffects");
    RectTransform& spark =
        Element(sparks.transform(), "AddExpEffect", {0.0f, 0.0f}, {}, {34.0f, 34.0f});
    spark.pivot = {0.5f, 0.5f};
    Picture(spark, HudPictures::Kind::Spark);
    auto& flight = spark.gameObject().AddComponent<TweenCurveUIPosition>();
    // The curve starts with a slope of 0 and ends with a slope of 2, which makes it the square of
    // the time: halfway through, the spark has covered a quarter of its way.
    flight.curveSpeed = 1.8f;
    // Slow off the mark, fast into the bar.
    flight.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    spark.gameObject().SetActive(false);
    hud.AddExpEffect = &spark.gameObject();
}

void BuildGuides(Transform& root, UIPlay& hud) {
    RectTransform& flash = Filling(root, "HPAlert");
    // The flash fills the whole screen and belongs to the second builder, so the records, top bar,
    // notices and pop-ups made later are drawn over it.
    Picture(flash, HudPictures::Kind::HurtFlash);
    flash.gameObject().SetActive(false);
    hud.hpAlert = &flash.gameObject();

    RectTransform& stick =
        Element(root, "JoystickGuide", {0.0f, 0.0f}, {220.0f, 200.0f}, {220.0f, 220.0f});
    // The radius is half the side of 220, which turns the box into a disc.
    Box(stick, {1.0f, 1.0f, 1.0f, 0.12f}, 110.0f);
    Word(stick, WordID::DragToMove, 18.0f, kInk);
    stick.gameObject().SetActive(false);
    hud.joystickGuide = &stick.gameObject();

    RectTransform& aim = Element(root, "AimGuide", {0.0f, 0.0f}, {}, {160.0f, 160.0f});
    // The pivot is at the middle of the lower edge, so the guide reaches out from the point it is
    // placed on and turns about it.
    aim.pivot = {0.5f, 0.0f};
    hud.AimGuideImg = &aim.gameObject().AddComponent<Image>();
    hud.AimGuideImg->raycastTarget = false;
    aim.gameObject().SetActive(false);
    hud.AimGuide = &aim.gameObject();
    // The HUD gets the function itself, not a picture, so that it can look up pictures by path
    // later. The aim image has no picture set here.
    hud.pictureSource = HudPictures::ForPath;
}

void BuildRecords(Transform& root, UIPlay& hud) {
    RectTransform& list =
        Element(root, "PlayerRecord_Base", {0.0f, 0.5f}, {22.0f, 60.0f}, {300.0f, 120.0f});
    hud.PlayerRecord_Base = &list.gameObject();
    for (int i = 0; i < HudBuilder::kRecordRowCount; ++i) {
        // Rows are 36 high and 40 apart, counted down from the list's top: the third starts 80
        // below it. The rows are not stored in the HUD one by one; they hang under
        // PlayerRecord_Base.
        RectTransform& row = Element(list.transform(), "PlayerRecord", {0.0f, 1.0f},
                                     {0.0f, -40.0f * static_cast<float>(i)}, {300.0f, 36.0f});
        Box(row, kPanel, 12.0f);
        auto& record = row.gameObject().AddComponent<UIPlayerRecord>();
        record.rankIcon =
            &Picture(Element(row.transform(), "Medal", {0.0f, 0.5f}, {6.0f, 0.0f}, {28.0f, 28.0f}),
                     HudPictures::Kind::GoldMedal);
        // The rank text takes the same square as the medal and is made after it, so the figure
        // stands on the medal. Its dark colour is chosen for that ground.
        record.rankText =
            &Label(Element(row.transform(), "Rank", {0.0f, 0.5f}, {6.0f, 0.0f}, {28.0f, 28.0f}),
                   "-", 16.0f, {0.15f, 0.1f, 0.02f, 1.0f});
        record.userName =
            &Label(Element(row.transform(), "Name", {0.0f, 0.5f}, {42.0f, 0.0f}, {140.0f, 30.0f}),
                   "", 17.0f, kInk, TextAnchor::MiddleLeft);
        record.gemText =
            &Label(Element(row.transform(), "Gems", {1.0f, 0.5f}, {-60.0f, 0.0f}, {50.0f, 30.0f}),
                   "0", 17.0f, {0.6f, 0.95f, 1.0f, 1.0f}, TextAnchor::MiddleRight);
        record.killText =
            &Label(Element(row.transform(), "Kills", {1.0f, 0.5f}, {-8.0f, 0.0f}, {44.0f, 30.0f}),
                   "0", 17.0f, {1.0f, 0.75f, 0.7f, 1.0f}, TextAnchor::MiddleRight);
        // The order is by place, gold first, so an index into this list is the place counted from
        // zero.
        record.playRankIcon = {*HudPictures::Get(HudPictures::Kind::GoldMedal),
                               *HudPictures::Get(HudPictures::Kind::SilverMedal),
                               *HudPictures::Get(HudPictures::Kind::BronzeMedal)};
        row.gameObject().SetActive(false);
    }
}

void BuildSkillChoice(Transform& root, UIPlay& hud) {
    // A band along the bottom between the stick and the attack button: the
    // fighter and what is around it stay in sight while the player chooses.
    RectTransform& panel = Element(root, "SelectSkills", {0.5f, 0.0f}, {0.0f, 10.0f},
                                   {HudBuilder::kSkillBandWidth, HudBuilder::kSkillBandHeight});
    Box(panel, {0.02f, 0.03f, 0.08f, 0.55f}, 24.0f, true);
    Word(Element(panel.transform(), "Title", {0.5f, 1.0f}, {0.0f, -8.0f}, {600.0f, 36.0f}),
         WordID::ChooseSkillTitle, 28.0f, kGold);
    // What is left of the time before the first card is taken.
    RectTransform& track =
        Element(panel.transform(), "Time", {0.5f, 1.0f}, {0.0f, -48.0f}, {640.0f, 6.0f});
    Box(track, kPanel, 3.0f);
    RectTransform& left = Filling(track.transform(), "Left");
    Box(left, kGold, 3.0f);
    auto& time = track.gameObject().AddComponent<Slider>();
    time.interactable = false;
    // The fill is tied to the slider's value, which starts at 1, a full strip with all the time
    // left.
    time.fillRect = &left;
    time.SetValueWithoutNotify(1.0f);
    hud.selectSkillTime = &time;
    for (int i = 0; i < HudBuilder::kSkillCardCount; ++i) {
        // The cards stand at -222, 0 and 222, and being 206 wide they leave 16 between them. The 1
        // subtracted here centres a row of three; another count would sit off centre.
        const float x = (static_cast<float>(i) - 1.0f) * 222.0f;
        RectTransform& card =
            Element(panel.transform(), "SkillCard", {0.5f, 0.0f}, {x, 12.0f}, {206.0f, 196.0f});
        Image& face = Box(card, {0.96f, 0.95f, 0.92f, 1.0f}, 20.0f, true);
        Box(Element(card.transform(), "Band", {0.5f, 1.0f}, {0.0f, -8.0f}, {190.0f, 104.0f}),
            {0.16f, 0.2f, 0.32f, 1.0f}, 14.0f);
        auto& info = card.gameObject().AddComponent<UISelectSkillInfo>();
        RectTransform& icon =
            Element(card.transform(), "Icon", {0.5f, 1.0f}, {0.0f, -12.0f}, {96.0f, 96.0f});
        info.skillIcon = &icon.gameObject().AddComponent<Image>();
        info.skillIcon->raycastTarget = false;
        Text& name =
            Label(Element(card.transform(), "Name", {0.5f, 0.0f}, {0.0f, 36.0f}, {194.0f, 54.0f}),
                  "", 21.0f, {0.12f, 0.12f, 0.18f, 1.0f});
        // Long skill names wrap inside the 54 units above the line that offers the card.
        name.SetWrap(true);
        info.skillName = &name;
        Word(Element(card.transform(), "Take", {0.5f, 0.0f}, {0.0f, 8.0f}, {194.0f, 26.0f}),
             WordID::TakeSkill, 16.0f, {0.85f, 0.45f, 0.1f, 1.0f});
        // The key that takes the card.
        RectTransform& key =
            Element(card.transform(), "Key", {0.0f, 1.0f}, {-8.0f, 8.0f}, {36.0f, 36.0f});
        Box(key, kGold, 18.0f);
        // The keys count from 1, so the card at index 0 shows "1". The cards join selectSkillItem
        // in the same order, which keeps key and index one apart.
        Label(key, std::to_string(i + 1), 22.0f, {0.15f, 0.1f, 0.02f, 1.0f});
        auto& button = card.gameObject().AddComponent<Button>();
        // The button shows its states on the card's own face, so the whole card reacts and not
        // just a part of it.
        button.targetGraphic = ObjectRef<Graphic>(&face);
        // The listener holds a reference it can test, not a bare pointer, and does nothing when
        // the card's component can no longer be reached.
        const ObjectRef<UISelectSkillInfo> pick(&info);
        button.onClick.AddListener([pick] {
            if (UISelectSkillInfo* chosen = pick.Get()) {
                chosen->OnSelectSkill();
            }
        });
        hud.selectSkillItem.emplace_back(&info);
    }
    panel.gameObject().SetActive(false);
    hud.selectSkills = &panel.gameObject();
}

void BuildTown(Transform& root, UIPlay& hud) {
    RectTransform& town = Filling(root, "TownUI");
    const auto tag = [&](const char* name, int word, glm::vec4 color) -> RectTransform& {
        RectTransform& rect = Element(town.transform(), name, {0.0f, 0.0f}, {}, {200.0f, 44.0f});
        // The tag stands on the middle of its lower edge, so it rises above the point it is moved
        // to. That point is counted from the lower left corner.
        rect.pivot = {0.5f, 0.0f};
        Box(rect, kPanel, 22.0f);
        Word(Filling(rect.transform(), "Text", 8.0f), word, 22.0f, color);
        return rect;
    };
    // The tags are stored as RectTransforms, not as game objects, since their position is what the
    // HUD has to set.
    hud.HealerInfo = &tag("HealerInfo", WordID::Healer, kGreen);
    hud.AbilityInfo = &tag("AbilityInfo", WordID::Ability, kGold);
    Word(Element(town.transform(), "Gate", {0.5f, 1.0f}, {0.0f, -96.0f}, {700.0f, 36.0f}),
         WordID::GateHint, 22.0f, kInk);
    // Hiding the layer hides the tags and the gate hint at once; the tags themselves stay active
    // and appear when the layer does.
    town.gameObject().SetActive(false);
    hud.TownUI = &town.gameObject();
}

void BuildPause(Transform& root, UIPlay& hud) {
    RectTransform& popup = Filling(root, "Pop_GamePause");
    // The dark sheet covers the whole screen, and as the pause builder runs last it lies over the
    // rest of the HUD.
    Box(popup, {0.02f, 0.03f, 0.08f, 0.66f}, 0.0f, true);
    RectTransform& panel = Element(popup.transform(), "Panel", {0.5f, 0.5f}, {}, {440.0f, 320.0f});
    Box(panel, {0.12f, 0.15f, 0.24f, 0.97f}, 26.0f, true);
    Word(Element(panel.transform(), "Title", {0.5f, 1.0f}, {0.0f, -30.0f}, {400.0f, 50.0f}),
         WordID::Paused, 36.0f, kInk);
    Button& resume = MakeButton(panel.transform(), "Continue", {0.5f, 1.0f}, {0.0f, -110.0f},
                                {320.0f, 66.0f}, WordID::ContinueButton, kAccent);
    OnClick(resume, hud, [](UIPlay& shown) { shown.OnGameContinue(); });
    // The two buttons are 66 high and start 110 and 196 below the panel's top, so 20 units
    // separate them.
    Button& home = MakeButton(panel.transform(), "Home", {0.5f, 1.0f}, {0.0f, -196.0f},
                              {320.0f, 66.0f}, WordID::Home, {0.8f, 0.84f, 0.92f, 1.0f});
    OnClick(home, hud, [](UIPlay& shown) { shown.OnHome(); });
    popup.gameObject().SetActive(false);
    hud.Pop_GamePause = &popup.gameObject();

    // This button belongs to the root, not to the pause pop-up, so it can be shown while the
    // pop-up is hidden.
    Button& next = MakeButton(root, "ButtonContinue", {0.5f, 0.0f}, {0.0f, 60.0f}, {340.0f, 70.0f},
                              WordID::ContinueButton, kAccent);
    OnClick(next, hud, [](UIPlay& shown) { shown.OnContinue(); });
    next.gameObject().SetActive(false);
    hud.buttonConinue = &next.gameObject();
}

}  // namespace

UIPlay& HudBuilder::Build(Transform* parent) {
    GameObject& root = GameObject::Create("UIPlay", parent);
    // Built asleep: the pools are made from the finished templates.
    root.SetActive(false);
    // The HUD is drawn over canvases with a sorting order below 10.
    root.AddComponent<Canvas>().sortingOrder = 10;
    auto& canvasRect = root.AddComponent<RectTransform>();
    canvasRect.SetStretch();
    UIPlay& hud = root.AddComponent<UIPlay>();
    Transform& at = root.transform();
    // The floating templates come first and the pause pop-up last, from the lowest layer to the
    // highest. Moving a call changes what covers what, even where the builders share no fields.
    BuildFloatingTemplates(at, hud);
    BuildGuides(at, hud);
    BuildRecords(at, hud);
    BuildTopBar(at, hud);
    BuildKillFeed(at, hud);
    BuildNotices(at, hud);
    BuildTown(at, hud);
    BuildSkillChoice(at, hud);
    BuildPause(at, hud);
    // As the interface is first set up: signs, guides and the clock hidden.
    hud.InitUI();
    // Build does not switch the root on itself; the HUD comes back wired and set up, and
    // activating it is a separate step.
    return hud;
}

}  // namespace gemfall
