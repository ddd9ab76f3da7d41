/*
 * Presents a fighter looked up by number and answers the caller when the button closes it. The
 * callback is held from Open to OnClose and exchanged for null before it is called, so a caller is
 * answered once, even when a second Open comes first.
 */
#include "ui/popups/UIPopup_GetCharacter.h"

#include <utility>

#include "data/TableManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIPopup_GetCharacter::OnCloned(const CloneMap& map) {
    characterPos = map.Remap(characterPos);
    characterPicture = map.Remap(characterPicture);
    characterName = map.Remap(characterName);
    closeButton = map.Remap(closeButton);
}

GameObject* UIPopup_GetCharacter::GetDefaultFocus() const {
    return closeButton.Get();
}

void UIPopup_GetCharacter::Open(int characterNo, std::function<void(int)> finish) {
    // Opened again before it was closed: the first caller still waits.
    if (std::function<void(int)> waiting = std::exchange(finishCallback, nullptr)) {
        waiting(1);
    }
    finishCallback = std::move(finish);
    // An unknown number leaves the previous name and picture in place; the callback is already
    // stored, so closing still answers.
    const TableCharacterInfo* fighter = TableManager::instance().GetCharacterInfo(characterNo);
    if (fighter == nullptr) {
        return;
    }
    if (Text* name = characterName.Get()) {
        name->SetText(fighter->Name);
    }
    if (Image* picture = characterPicture.Get()) {
        ShowFighter(*picture, *fighter, pictureSource);
    }
}

void UIPopup_GetCharacter::OnClose() {
    PlayClickSound();
    // Taken out first and called last: if the callback opens this pop-up again, Open finds no
    // waiting caller.
    std::function<void(int)> finish = std::exchange(finishCallback, nullptr);
    OnClosePopup();
    if (finish) {
        finish(1);
    }
}

}  // namespace gemfall
