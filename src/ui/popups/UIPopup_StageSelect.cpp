/*
 * Fills the popup with one slot per stage that has steps, refreshes those slots on opening, and
 * starts a match when a StartPlay message arrives on the UI message bus. InitList must run before
 * Open, which only refreshes slots that already exist. Opening hides the level display and the
 * lobby's chest box, and ClosePopup brings them back. The UI singletons may be absent, so lookups
 * are checked and the matching step is skipped.
 */
#include "ui/popups/UIPopup_StageSelect.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/UIMessageProcess.h"
#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "shell/GameManager.h"
#include "ui/UIGlobal.h"
#include "ui/UIManager.h"
#include "ui/lobby/UIGoldGem.h"
#include "ui/lobby/UIMain.h"
#include "ui/popups/UIScrollItem_Stage.h"

namespace gemfall {

namespace {

void StageClickSound() {
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->PlayButtonClick();
    }
}

UIGlobal* Global() {
    return UIManager::IsInstance() ? UIManager::instance()->GetGlobalUI() : nullptr;
}

UIMain* Lobby() {
    return UIManager::IsInstance() ? UIManager::instance()->GetMainUI() : nullptr;
}

void ShowGold(bool show) {
    if (UIGlobal* global = Global()) {
        if (UIGoldGem* gold = global->GetGoldGem()) {
            gold->Show(false, show);
        }
    }
}

}  // namespace

// Clone copies the fields as they are, so the references in a copy still name the original's
// objects until they are remapped here. The slots in both lists need the same treatment as the
// single references.
void UIPopup_StageSelect::OnCloned(const CloneMap& map) {
    contentsParent = map.Remap(contentsParent);
    item = map.Remap(item);
    buttonClose = map.Remap(buttonClose);
    for (auto* list : {&itemList, &itemListSort}) {
        for (ObjectRef<UIScrollItem_Stage>& slot : *list) {
            slot = map.Remap(slot);
        }
    }
    selectItem = map.Remap(selectItem);
}

// listening_ records that the bus was there to subscribe to, so OnDestroy removes only a listener
// that was really added.
void UIPopup_StageSelect::Awake() {
    if (UIMessageProcess* bus = UIMessageProcess::instance()) {
        bus->AddListener(OnMessage::Bind<&UIPopup_StageSelect::ProcessMessage>(*this));
        listening_ = true;
    }
}

void UIPopup_StageSelect::OnDestroy() {
    // The bus can be gone before this popup at shutdown, so its existence is checked before it is
    // used.
    if (listening_ && UIMessageProcess::CheckInstance()) {
        UIMessageProcess::instance()->RemoveListener(
            OnMessage::Bind<&UIPopup_StageSelect::ProcessMessage>(*this));
    }
}

void UIPopup_StageSelect::InitList() {
    if (init) {
        return;
    }
    const GameObject* original = item.Get();
    GameObject* parent = contentsParent.Get();
    if (original == nullptr || parent == nullptr) {
        return;
    }
    // Set only once the template and the parent are both found, so a call that comes too early
    // leaves the list unbuilt and a later call can still build it.
    init = true;
    itemList.clear();
    itemListSort.clear();
    const auto& stages = TableManager::instance().StageList;
    // At least one column, because the count is used as a divisor below.
    const int columns = std::max(1, gridColumns);
    const int count = static_cast<int>(stages.size());
    const int rows = (count + columns - 1) / columns;
    int position = 0;
    for (const auto& [stageNo, steps] : stages) {
        (void)stageNo;
        if (steps.empty()) {
            continue;
        }
        GameObject& copy = Object::Instantiate(*original, &parent->transform());
        // Centred rows, filled left to right and top to bottom.
        const int column = position % columns;
        const int row = position / columns;
        // A short last row is centred on its own width. With 7 stages in 5 columns there are 2
        // rows and the last holds 2 slots: at a spacing of 220 by 250 they sit at x -110 and 110,
        // y -125, while the first row runs from x -440 to 440 at y 125.
        const int inRow = std::min(columns, count - row * columns);
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        if (auto* rect = copy.GetComponent<RectTransform>()) {
            rect->anchoredPosition = {
                (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * gridSpacing.x,
                (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * gridSpacing.y};
        }
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        auto* slot = copy.GetComponent<UIScrollItem_Stage>();
        if (slot == nullptr) {
            continue;
        }
        // The slot gets its grid position as index and the stage's first step as its content. The
        // position advances only here, so skipped stages leave no gap in the grid.
        slot->InitItem(position++, steps.front());
        copy.SetActive(true);
        itemList.emplace_back(slot);
        itemListSort.emplace_back(slot);
    }
}

void UIPopup_StageSelect::Open() {
    selectItem.Reset();
    for (const ObjectRef<UIScrollItem_Stage>& slot : itemList) {
        if (UIScrollItem_Stage* shown = slot.Get()) {
            shown->RefreshItem();
        }
    }
    if (GameObject* close = buttonClose.Get()) {
        close->SetActive(true);
    }
    ShowGold(true);
    if (UIGlobal* global = Global()) {
        global->ShowLvExp(false);
    }
    if (UIMain* lobby = Lobby()) {
        lobby->ShowChestBox(false);
    }
}

// Walks the whole list without stopping, so the last available slot in table order wins. The
// result is null when no slot is available or the list is empty.
GameObject* UIPopup_StageSelect::GetDefaultFocus() const {
    GameObject* furthest = nullptr;
    for (const ObjectRef<UIScrollItem_Stage>& slot : itemList) {
        if (const UIScrollItem_Stage* shown = slot.Get(); shown != nullptr && shown->IsAvailable()) {
            furthest = &shown->gameObject();
        }
    }
    return furthest;
}

void UIPopup_StageSelect::ProcessMessage(const UIMessage& message) {
    // The bus delivers messages whether or not the popup is showing, so a StartPlay that arrives
    // while it is inactive is ignored.
    if (message.messageID != UIMessageDefine::StartPlay || !gameObject().activeInHierarchy()) {
        return;
    }
    // The base version is called by name to skip this class's override, which would add a click
    // sound. The popup closes before the match starts.
    UIPopup::OnClosePopup();
    if (GameManager::IsInstance()) {
        GameManager::instance()->GamePlayStart(message.param1);
    }
}

void UIPopup_StageSelect::OnSelect() {
    StageClickSound();
}

void UIPopup_StageSelect::OnClosePopup() {
    StageClickSound();
    UIPopup::OnClosePopup();
}

void UIPopup_StageSelect::ClosePopup() {
    if (UIManager::IsInstance()) {
        UIManager::instance()->SetMain();
    }
    ShowGold(true);
    if (UIGlobal* global = Global()) {
        global->ShowLvExp(true);
    }
    if (UIMain* lobby = Lobby()) {
        lobby->ShowChestBox(true);
    }
}

}  // namespace gemfall
