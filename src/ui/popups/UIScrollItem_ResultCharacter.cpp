/*
 * Fills one row of a result list from a character's record and marks it when the record is the
 * player's own. Both amounts are written on each call, but only the one chosen by the type stays
 * active, so a row can be filled again with another type.
 */
#include "ui/popups/UIScrollItem_ResultCharacter.h"

#include <string>

#include "match/GamePlayInfo.h"
#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/widgets/ElementSteps.h"

namespace gemfall {

using namespace ElementSteps;

// Clone copies the references as they stand, so each one must pass through the map.
void UIScrollItem_ResultCharacter::OnCloned(const CloneMap& map) {
    name = map.Remap(name);
    rank = map.Remap(rank);
    gemAmount = map.Remap(gemAmount);
    killCount = map.Remap(killCount);
    select = map.Remap(select);
}

void UIScrollItem_ResultCharacter::SetInfo(int type, const GameResultCharacterInfo& info) {
    if (Text* text = name.Get()) {
        text->SetText(info.name);
    }
    if (Text* text = rank.Get()) {
        text->SetText(std::to_string(info.rank));
    }
    if (Text* text = gemAmount.Get()) {
        text->SetText(std::to_string(info.key));
        text->gameObject().SetActive(type == 0);
    }
    if (Text* text = killCount.Get()) {
        text->SetText(std::to_string(info.killCount));
        text->gameObject().SetActive(type != 0);
    }
    SetSelect(info.isMe);
}

void UIScrollItem_ResultCharacter::SetSelect(bool selected) {
    SetShown(select, selected);
}

}  // namespace gemfall
