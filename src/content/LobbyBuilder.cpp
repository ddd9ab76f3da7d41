/*
 * Builds the lobby: its stage, the main screen's buttons, the level and gold bar, and the goods
 * templates. LobbyBuilder::Build runs the steps in order: the stage comes first because the
 * fighter models may need it, and BuildLobby must set ui.UI_Main before the stage is linked to it.
 * The helpers create elements, hand pointers to them to the UI components and bind clicks to those
 * components' methods. An element hangs by the same point of itself as the anchor it is given, so
 * offsets are distances from that corner or edge. Children made later are drawn over earlier ones,
 * so the order of creation is also the order of layers.
 */
#include "content/LobbyBuilder.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "content/FighterFactory.h"
#include "content/GoodsPictures.h"
#include "content/LobbyPictures.h"
#include "content/LobbyStageBuilder.h"
#include "content/SoundBuilder.h"
#include "content/UIElements.h"
#include "data/WordID.h"
#include "match/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "ui/UIConfig.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIGoodsList.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIMainChestBox.h"
#include "ui/lobby/UISparkBurst.h"
#include "ui/lobby/UIUserLv.h"
#include "ui/match/UINumericChange.h"
#include "ui/widgets/AnimationCurve.h"
#include "ui/widgets/TweenCurveScale.h"
#include "ui/widgets/UICanvasFit.h"

namespace gemfall {

using namespace UIElements;

namespace {

using Kind = LobbyPictures::Kind;

// The smallest canvas the lobby's corners and columns fit on without
// overlapping; a smaller one shrinks them.
constexpr glm::vec2 kLobbyMinimum{820.0f, 640.0f};
// The fighters the display models are made for, numbered from 1.
constexpr int kDisplayedFighters = 8;
// The sparks alternate between two sizes, so ten gives five of each.
constexpr int kLobbySparks = 10;

constexpr glm::vec2 kTileSize{124.0f, 124.0f};
// The tile's 124 plus a gap of 12. Change it together with kTileSize.
constexpr float kTileStep = 136.0f;

// A canvas over the window, and inside it the element the layout hangs
// from, which keeps it whole on a small canvas.
struct Layout {
    // The object carrying the canvas, while "at" is the fitted element inside it. Anything laid
    // out straight on the canvas would miss the shrinking.
    GameObject& canvas;
    Transform& at;
};

// The bar uses order 30 against the lobby's 0, which places it above the main screen.
Layout LayoutRoot(Transform& parent, const char* name, int order) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<Canvas>().sortingOrder = order;
    auto& canvas = object.AddComponent<RectTransform>();
    canvas.SetStretch();
    RectTransform& layout = Filling(canvas.transform(), "Layout");
    layout.gameObject().AddComponent<UICanvasFit>().minimumSize = kLobbyMinimum;
    return {object, layout.transform()};
}

// Scales the colour only and keeps the alpha, so a translucent face doesn't get a fainter shade.
glm::vec4 Darker(glm::vec4 color, float share) {
    return {color.r * share, color.g * share, color.b * share, color.a};
}

// A fixed caption with a soft shadow under it.
void Caption(RectTransform& rect, int word, float size,
             TextAnchor alignment = TextAnchor::MiddleCenter) {
    const UIPalette& colors = Palette();
    // Made before the text so that it lies behind it.
    RectTransform& shadow =
        Element(rect.transform(), "Shadow", {0.5f, 0.5f}, {1.5f, -2.5f}, {0.0f, 0.0f});
    // With the anchors spread to the parent's corners, the zero size means "as large as the
    // parent", and only the small offset is left to shift the shadow.
    shadow.anchorMin = glm::vec2(0.0f);
    shadow.anchorMax = glm::vec2(1.0f);
    Word(shadow, word, size, colors.shadow, alignment);
    Word(Filling(rect.transform(), "Text"), word, size, colors.ink, alignment);
}

// The lip under a rounded face of `size`, showing 6 pixels below it. Only its
// lower part can show (the face hides the rest), so only that is drawn: each
// layer of the interface costs its pixels again.
void Lip(Transform& root, glm::vec2 size, float radius, glm::vec4 color) {
    constexpr float kDrop = 6.0f;
    // A radius of 26 gives 58: 6 units show below the face and 52 reach up behind it, enough to
    // hide the lip's own rounded top. The size caps it, so the lip is never taller than the face.
    const float height = std::min(size.y, 2.0f * radius + kDrop);
    Box(Element(root, "Lip", {0.5f, 0.0f}, {0.0f, -kDrop}, {size.x, height}), color, radius);
}

// A raised button: a darker lip under a rounded face with a gloss across its
// top; the face takes the pointer.
Button& RaisedButton(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 face, float radius) {
    // The root is an empty frame with lip, face and gloss as its children. The Button sits on the
    // root, so moving or scaling the root carries all the parts along.
    RectTransform& root = Element(parent, std::move(name), anchor, position, size);
    Lip(root.transform(), size, radius, Darker(face, 0.62f));
    Image& image = Box(Filling(root.transform(), "Face"), face, radius, true);
    RectTransform& gloss = Element(root.transform(), "Gloss", {0.5f, 1.0f}, {0.0f, -5.0f},
                                   {size.x - 14.0f, size.y * 0.4f});
    // The gloss is 7 units in from each side and rounded 6 less than the face, so the radius
    // passed in must be larger than 6.
    Box(gloss, {1.0f, 1.0f, 1.0f, 0.16f}, radius - 6.0f);
    auto& button = root.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&image);
    return button;
}

// A square lobby button: its sign over its caption.
Button& TileButton(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec4 face, Kind sign, int word) {
    Button& button = RaisedButton(parent, name, anchor, position, kTileSize, face, 26.0f);
    Transform& root = button.transform();
    // The heights add up exactly: 10 above the sign, 74 for the sign, 32 for the caption and 8
    // below it make the tile's 124. A larger sign would run into the caption.
    Picture(Element(root, "Sign", {0.5f, 1.0f}, {0.0f, -10.0f}, {74.0f, 74.0f}),
            LobbyPictures::Get(sign));
    Caption(Element(root, "Caption", {0.5f, 0.0f}, {0.0f, 8.0f}, {kTileSize.x - 6.0f, 32.0f}), word,
            22.0f);
    return button;
}

// A red dot with "!" at a button's top right corner.
GameObject& Marker(Transform& button) {
    const UIPalette& colors = Palette();
    // The offset pushes the dot 10 units out past the button's corner, so it covers less of the
    // face.
    RectTransform& dot =
        Element(button, "UpgradeEnable", {1.0f, 1.0f}, {10.0f, 10.0f}, {38.0f, 38.0f});
    Box(dot, Darker(colors.red, 0.55f), 19.0f);
    // Inset by 2.5, the bright dot is 33 wide and leaves the darker one showing as a rim.
    Box(Filling(dot.transform(), "Dot", 2.5f), colors.red, 17.0f);
    Label(Filling(dot.transform(), "Mark"), "!", 26.0f, colors.ink);
    return dot.gameObject();
}

// The battle button: the largest, in the main colour, breathing gently.
Button& BattleButton(Transform& parent, UIMain& main) {
    const UIPalette& colors = Palette();
    constexpr glm::vec2 kSize{348.0f, 124.0f};
    Button& button = RaisedButton(parent, "ButtonGameStart", {1.0f, 0.0f}, {-24.0f, 24.0f}, kSize,
                                  colors.accent, 34.0f);
    // Breathes about its middle.
    auto& rect = *button.gameObject().GetComponent<RectTransform>();
    // RaisedButton hung the button by its lower right corner, and scaling would grow it from
    // there. With the pivot moved to the centre, the position must move by half the size to keep
    // the button in place: x becomes -24 - 174 = -198 and y becomes 24 + 62 = 86.
    rect.pivot = glm::vec2(0.5f);
    rect.anchoredPosition = glm::vec2(-24.0f - kSize.x * 0.5f, 24.0f + kSize.y * 0.5f);
    auto& breathe = button.gameObject().AddComponent<TweenCurveScale>();
    breathe.From = {1.0f, 1.0f, 1.0f};
    // At its largest the button is about 362 wide, 7 more on each side, which stays within the
    // margin of 24.
    breathe.To = {1.04f, 1.04f, 1.0f};
    breathe.curveSpeed = 0.9f;
    // The curve rises from 0 to 1 with level slopes at both ends, and PingPong runs it back again,
    // so the breathing has no jump or sharp turn.
    breathe.animationCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}},
                                            CurveWrapMode::PingPong);
    breathe.autoPlay = true;
    Transform& root = button.transform();
    Picture(Element(root, "Sign", {0.0f, 0.5f}, {22.0f, 2.0f}, {96.0f, 96.0f}),
            LobbyPictures::Get(Kind::Swords));
    Caption(Element(root, "Caption", {1.0f, 0.5f}, {-22.0f, 2.0f}, {214.0f, 90.0f}), WordID::Battle,
            44.0f);
    OnClick(button, main, [](UIMain& shown) { shown.OnSelectStage(); });
    return button;
}

// The whole pill is the button, not just the pencil. The name may use 200 units from 20, ending at
// 220, and the pencil starts at 228, so a wider text box would run under it.
void BuildNickName(Transform& layout, UIMain& main) {
    const UIPalette& colors = Palette();
    RectTransform& pill =
        Element(layout, "NickName", {0.0f, 1.0f}, {20.0f, -120.0f}, {270.0f, 48.0f});
    Image& face = Box(pill, colors.panel, 24.0f, true);
    auto& button = pill.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&face);
    OnClick(button, main, [](UIMain& shown) { shown.OpenChangeNickName(); });
    RectTransform& name =
        Element(pill.transform(), "NickNameText", {0.0f, 0.5f}, {20.0f, 0.0f}, {200.0f, 40.0f});
    main.NickNameText = &Label(name, "", 24.0f, colors.ink, TextAnchor::MiddleLeft);
    Picture(Element(pill.transform(), "Edit", {1.0f, 0.5f}, {-12.0f, 0.0f}, {30.0f, 30.0f}),
            LobbyPictures::Get(Kind::Pencil), {1.0f, 1.0f, 1.0f, 0.8f});
    main.NickName = &pill.gameObject();
}

// Fills in the component's links and returns it, but attaches it to no screen; that is left to the
// caller, as BuildLobby does with main.chestBox.
UIMainChestBox& ChestBox(Transform& layout) {
    const UIPalette& colors = Palette();
    RectTransform& root =
        Element(layout, "ChestBox", {0.0f, 0.0f}, {20.0f, 24.0f}, {340.0f, 124.0f});
    Lip(root.transform(), {340.0f, 124.0f}, 26.0f, {0.02f, 0.02f, 0.06f, 0.6f});
    Image& face = Box(Filling(root.transform(), "Face"), colors.popupFace, 26.0f, true);
    Box(Filling(root.transform(), "Trim", 3.0f), {1.0f, 0.78f, 0.3f, 0.12f}, 23.0f);
    // Added before the click is bound, because the handler calls this component.
    auto& box = root.gameObject().AddComponent<UIMainChestBox>();
    auto& button = root.gameObject().AddComponent<Button>();
    button.targetGraphic = ObjectRef<Graphic>(&face);
    OnClick(button, box, [](UIMainChestBox& shown) { shown.OnOpenBox(); });

    // Taller than its box on purpose of the offset: 132 high and raised by 8, it runs from 4 above
    // the box's bottom to 12 above its top.
    RectTransform& goods =
        Element(root.transform(), "Goods", {0.0f, 0.5f}, {4.0f, 8.0f}, {132.0f, 132.0f});
    box.goods = &goods.gameObject();
    Caption(Element(root.transform(), "Title", {0.0f, 1.0f}, {142.0f, -12.0f}, {180.0f, 36.0f}),
            WordID::Chest, 24.0f, TextAnchor::MiddleLeft);
    // While the chest cools, the time until it takes keys again.
    box.remainTime = &Label(
        Element(root.transform(), "RemainTime", {1.0f, 1.0f}, {-14.0f, -12.0f}, {120.0f, 36.0f}),
        "", 22.0f, colors.gold, TextAnchor::MiddleRight);

    RectTransform& track =
        Element(root.transform(), "GemFill", {0.0f, 0.0f}, {160.0f, 24.0f}, {160.0f, 32.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.5f}, 16.0f);
    // A slider used purely as a gauge: it can't be dragged, and its value runs from 0 to 100.
    auto& gauge = track.gameObject().AddComponent<Slider>();
    gauge.minValue = 0.0f;
    gauge.maxValue = 100.0f;
    gauge.interactable = false;
    // The slider sizes the fill within this area, whose inset of 4 keeps the dark track visible
    // around the bar.
    RectTransform& area = Filling(track.transform(), "FillArea", 4.0f);
    RectTransform& fill = Filling(area.transform(), "Fill");
    Picture(fill, LobbyPictures::Get(Kind::Bar), Darker(colors.gold, 0.85f));
    gauge.fillRect = &fill;
    box.gemFill = &gauge;
    // Made after the fill area, so the amount stays readable over the bar.
    box.gemAmount = &Label(Filling(track.transform(), "GemAmount"), "", 20.0f, colors.ink);
    // Made last, because it overlaps the track: the key spans 134 to 178 and the track begins at
    // 160.
    RectTransform& key =
        Element(root.transform(), "KeyIcon", {0.0f, 0.0f}, {134.0f, 18.0f}, {44.0f, 44.0f});
    Picture(key, LobbyPictures::Get(Kind::Key), colors.gold);
    box.keyIcon = &key.gameObject();
    box.addGemClip = SoundBuilder::Shared().getGem;
    return box;
}

void BuildLobby(Transform& root, UIManager& ui) {
    const UIPalette& colors = Palette();
    // On the layout element, whose children the buttons are: the interface
    // root shows and hides the lobby through this object.
    Transform& at = LayoutRoot(root, "UIMain", 0).at;
    // Created before the buttons, since their click handlers are bound to it.
    UIMain& main = at.gameObject().AddComponent<UIMain>();

    Button& settings = RaisedButton(at, "ButtonSetting", {1.0f, 1.0f}, {-20.0f, -16.0f},
                                    {80.0f, 80.0f}, colors.popupBand, 24.0f);
    Picture(Filling(settings.transform(), "Sign", 10.0f), LobbyPictures::Get(Kind::Gear));
    OnClick(settings, main, [](UIMain& shown) { shown.OnSetting(); });

    BuildNickName(at, main);

    // The left column starts 16 below the name pill, which ends at 168. With two tiles it ends at
    // 444, and on the smallest canvas, 640 high, the chest's picture reaches up to 480. A third
    // tile would not fit there.
    Button& fighters = TileButton(at, "ButtonCharacter", {0.0f, 1.0f}, {20.0f, -184.0f},
                                  colors.blue, Kind::People, WordID::Fighters);
    OnClick(fighters, main, [](UIMain& shown) { shown.OnCharacterList(); });
    main.buttonCharacter = &fighters;
    main.UpgradeEnable = &Marker(fighters.transform());
    Button& cards = TileButton(at, "ButtonCardShop", {0.0f, 1.0f}, {20.0f, -184.0f - kTileStep},
                               colors.purple, Kind::Cards, WordID::CardShop);
    OnClick(cards, main, [](UIMain& shown) { shown.OnCardShop(); });
    main.buttonCardShop = &cards;

    // The right column starts lower than the settings button, which ends at 96, and ends at 388,
    // well above the battle button, whose top is at 492 on the smallest canvas.
    Button& shop = TileButton(at, "ButtonShop", {1.0f, 1.0f}, {-20.0f, -128.0f}, colors.green,
                              Kind::Bag, WordID::Shop);
    OnClick(shop, main, [](UIMain& shown) { shown.OnShop(); });
    Button& ranking = TileButton(at, "ButtonRanking", {1.0f, 1.0f}, {-20.0f, -128.0f - kTileStep},
                                 colors.gold, Kind::Trophy, WordID::Ranking);
    OnClick(ranking, main, [](UIMain& shown) { shown.OnShowRank(); });
    main.buttonRanking = &ranking;

    main.chestBox = &ChestBox(at);
    main.buttonGameStart = &BattleButton(at, main);
    // LobbyBuilder::Build reads this link right after the screens are built, so it must be set
    // here.
    ui.UI_Main = &main;
}

UIUserLv& BuildLevelBadge(Transform& layout) {
    const UIPalette& colors = Palette();
    RectTransform& root = Element(layout, "LvExp", {0.0f, 1.0f}, {16.0f, -10.0f}, {400.0f, 104.0f});
    auto& level = root.gameObject().AddComponent<UIUserLv>();
    // The panel begins at 62, behind the badge, which is 104 wide. The gauge starts at 62 + 48 =
    // 110, just clear of it.
    RectTransform& panel =
        Element(root.transform(), "ExpPanel", {0.0f, 0.5f}, {62.0f, 0.0f}, {322.0f, 54.0f});
    Box(panel, colors.panel, 27.0f);
    RectTransform& track =
        Element(panel.transform(), "Gauge", {0.0f, 0.5f}, {48.0f, 0.0f}, {258.0f, 30.0f});
    Box(track, {0.0f, 0.0f, 0.0f, 0.5f}, 15.0f);
    Image& fill = Picture(Filling(track.transform(), "Fill", 4.0f), LobbyPictures::Get(Kind::Bar),
                          Darker(colors.green, 0.78f));
    // This gauge has no slider: the picture is cut off horizontally at fillAmount, and it starts
    // empty.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    level.expGauge = &fill;
    level.expText = &Label(Filling(track.transform(), "ExpText"), "", 20.0f, colors.ink);

    RectTransform& badge =
        Element(root.transform(), "LevelGrade", {0.0f, 0.5f}, {0.0f, 0.0f}, {104.0f, 104.0f});
    // Starting pictures: tiers count from 0 but stars from 1, so this is the first tier with one
    // star.
    level.LevelGrade = &Picture(badge, LobbyPictures::GradeShield(0));
    level.gradeText =
        &Label(Element(badge.transform(), "GradeText", {0.5f, 0.5f}, {0.0f, 6.0f}, {80.0f, 50.0f}),
               "", 34.0f, colors.ink);
    level.LevelGradeSub = &Picture(
        Element(badge.transform(), "LevelGradeSub", {0.5f, 0.0f}, {0.0f, 14.0f}, {60.0f, 12.0f}),
        LobbyPictures::GradeStars(1));
    level.clipExpUp = SoundBuilder::Shared().expUp;
    return level;
}

UIGoldGem& BuildGoldCounter(Transform& layout) {
    const UIPalette& colors = Palette();
    // The offset of 112 leaves room for the settings button, which takes up the outer 100 units
    // although it belongs to another canvas.
    RectTransform& root =
        Element(layout, "GoldGem", {1.0f, 1.0f}, {-112.0f, -28.0f}, {236.0f, 58.0f});
    auto& gold = root.gameObject().AddComponent<UIGoldGem>();
    RectTransform& panel = Filling(root.transform(), "Gold");
    Box(panel, colors.panel, 29.0f);
    gold.Gold = &panel.gameObject();
    RectTransform& count =
        Element(panel.transform(), "Text_Gold", {1.0f, 0.5f}, {-24.0f, 0.0f}, {160.0f, 48.0f});
    Text& number = Label(count, "0", 30.0f, colors.ink, TextAnchor::MiddleRight);
    // Sits on the same object as the number it changes; UIGoldGem is given this counter and not
    // the text.
    auto& counter = count.gameObject().AddComponent<UINumericChange>();
    counter.textField = &number;
    gold.Text_Gold = &counter;
    RectTransform& coin =
        Element(panel.transform(), "Icon_Gold", {0.0f, 0.5f}, {-16.0f, 0.0f}, {70.0f, 70.0f});
    Picture(coin, LobbyPictures::Get(Kind::Coin));
    gold.Icon_Gold = &coin.gameObject();

    // A point-sized element at the coin's middle. As a child of the coin it follows the coin, and
    // the sparks start out from its centre.
    RectTransform& burst =
        Element(coin.transform(), "Get_GoldEffect", {0.5f, 0.5f}, {}, {1.0f, 1.0f});
    auto& sparks = burst.gameObject().AddComponent<UISparkBurst>();
    for (int i = 0; i < kLobbySparks; ++i) {
        RectTransform& spark = Element(burst.transform(), "Spark", {0.5f, 0.5f}, {},
                                       glm::vec2(i % 2 == 0 ? 38.0f : 26.0f));
        // Sparks are built switched off, so none shows before a burst.
        spark.gameObject().SetActive(false);
        sparks.sparks.emplace_back(&Picture(spark, LobbyPictures::Get(Kind::Sparkle), colors.gold));
    }
    gold.Get_GoldEffect = &sparks;
    gold.GetGoldSound = SoundBuilder::Shared().getGold;

    // Hangs below the counter: its bottom is 40 under the counter's edge and it is 36 high, which
    // leaves a gap of 4.
    RectTransform& notice =
        Element(root.transform(), "AddGold", {0.5f, 0.0f}, {10.0f, -40.0f}, {150.0f, 36.0f});
    Box(notice, colors.panel, 18.0f);
    gold.Text_AddGold = &Label(Filling(notice.transform(), "Text_AddGold"), "", 24.0f, colors.gold);
    gold.AddGold = &notice.gameObject();
    // Hidden from the start, with its text empty.
    notice.gameObject().SetActive(false);
    return gold;
}

void BuildGlobalBar(Transform& root, UIManager& ui) {
    const Layout layout = LayoutRoot(root, "UIGlobal", 30);
    // Goes on the canvas object itself, unlike UIMain, which sits on the layout element.
    UIGlobal& global = layout.canvas.AddComponent<UIGlobal>();
    global.LvExp = &BuildLevelBadge(layout.at);
    global.UI_GoldGem = &BuildGoldCounter(layout.at);
    ui.UI_Global = &global;
}

// The goods pictures as templates of the goods pool: elements covering the
// frame they are put in.
void BuildGoodsList(Transform& root) {
    GameObject& pool = GameObject::Create("UIGoodsList", &root);
    auto& goods = pool.AddComponent<UIGoodsList>();
    GameObject& templates = GameObject::Create("GoodsTemplates", &pool.transform());
    // Switching off the parent hides the templates while their own active flags stay on, so a copy
    // placed under an active parent can show at once.
    templates.SetActive(false);
    for (const std::string_view name : GoodsPictures::kNames) {
        RectTransform& picture = Filling(templates.transform(), std::string(name));
        // The result is dereferenced without a test, so every name in kNames must have a picture.
        Picture(picture, *GoodsPictures::ForGoods(name));
        goods.goodsTemplates.emplace(std::string(name),
                                     ObjectRef<GameObject>(&picture.gameObject()));
    }
}

// Grade badges, and the fighters' display models made by the match's
// fighter builder, so that they share its meshes.
void FillConfig(UIConfig& config, GameObject& stage) {
    // The lists are emptied before they are filled, so a second build replaces the entries instead
    // of adding to them.
    config.gradeIcon.clear();
    for (int tier = 0; tier < LobbyPictures::kGradeTiers; ++tier) {
        config.gradeIcon.push_back(LobbyPictures::GradeShield(tier));
    }
    config.gradeSubIcon.clear();
    // Stars count from 1, so index 0 holds one star and index i holds i + 1.
    for (int count = 1; count <= LobbyPictures::kGradeSteps; ++count) {
        config.gradeSubIcon.push_back(LobbyPictures::GradeStars(count));
    }
    // Prefers the factory on the match's object. Without a match, or when that object has none,
    // one is added to the stage.
    FighterFactory* factory =
        GamePlayManager::IsInstance()
            ? GamePlayManager::instance()->gameObject().GetComponent<FighterFactory>()
            : nullptr;
    if (factory == nullptr) {
        factory = &stage.AddComponent<FighterFactory>();
    }
    config.characterTemplates.clear();
    // Fighters count from 1 but the list from 0: fighter 1 is at index 0 and fighter 8 at index 7.
    for (int no = 1; no <= kDisplayedFighters; ++no) {
        config.characterTemplates.emplace_back(&factory->builder().DisplayTemplate(no));
    }
}

}  // namespace

void LobbyBuilder::Build(UIManager& ui, Transform& root) {
    const LobbyStageBuilder::Stand stand = LobbyStageBuilder::Build(root);
    // With no UIConfig the badges and display models are left out, and the rest of the lobby is
    // still built.
    if (UIConfig* config = UIConfig::instance()) {
        FillConfig(*config, stand.stage);
    }
    BuildGoodsList(root);
    BuildLobby(root, ui);
    BuildGlobalBar(root, ui);
    UIMain& main = *ui.UI_Main.Get();
    // The stand is a local, but its members refer to scene objects, so the pointers taken here
    // outlast this call. Both the main screen and the manager are given the stage.
    main.lobbyStage = &stand.stage;
    main.Character3DPos = &stand.characterPos;
    ui.lobbyStage = &stand.stage;
    ui.camera = &stand.camera;
}

// Opens the file's own chest box to other builders, so that a second one has the same layout,
// click and sound. The caller has to keep the result.
UIMainChestBox& LobbyBuilder::BuildChestBox(Transform& layout) {
    return ChestBox(layout);
}

}  // namespace gemfall
