#include "content/LobbyBuilder.h"

#include "content/UIElements.h"
#include "data/WordID.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"
#include "ui/UIConfig.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/lobby/UIUserLv.h"

namespace gemfall {

using namespace UIElements;

namespace {

RectTransform& CanvasRoot(Transform& parent, const char* name, int order) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<Canvas>().sortingOrder = order;
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetStretch();
    return rect;
}

}  // namespace

void LobbyBuilder::Build(UIManager& ui, Transform& root) {
    const UIPalette& colors = Palette();
    RectTransform& lobby = CanvasRoot(root, "UIMain", 0);
    UIMain& main = lobby.gameObject().AddComponent<UIMain>();
    Button& battle = MakeButton(lobby.transform(), "ButtonGameStart", {1.0f, 0.0f},
                                {-40.0f, 40.0f}, {300.0f, 110.0f}, WordID::Battle, colors.accent,
                                colors.darkInk);
    OnClick(battle, main, [](UIMain& shown) { shown.OnSelectStage(); });
    ui.UI_Main = &main;

    RectTransform& bar = CanvasRoot(root, "UIGlobal", 30);
    UIGlobal& global = bar.gameObject().AddComponent<UIGlobal>();
    RectTransform& gold = Element(bar.transform(), "GoldGem", {1.0f, 1.0f}, {-24.0f, -20.0f},
                                  {220.0f, 56.0f});
    global.UI_GoldGem = &gold.gameObject().AddComponent<UIGoldGem>();
    RectTransform& level =
        Element(bar.transform(), "LvExp", {0.0f, 1.0f}, {24.0f, -20.0f}, {300.0f, 70.0f});
    global.LvExp = &level.gameObject().AddComponent<UIUserLv>();
    ui.UI_Global = &global;
}

}  // namespace gemfall
