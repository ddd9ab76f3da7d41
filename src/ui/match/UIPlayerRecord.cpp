/*
 * Fills one row of a ranking list, skipping any text or picture that is not set, and points a
 * cloned row at its own elements.
 */
#include "ui/match/UIPlayerRecord.h"

#include <string>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall {

namespace {

void Write(const ObjectRef<Text>& field, std::string_view text) {
    if (Text* shown = field.Get()) {
        shown->SetText(text);
    }
}

}  // namespace

void UIPlayerRecord::SetRankInfo(int rank, std::string_view name, int gemAmount, int killCount) {
    Write(rankText, rank == -1 ? std::string("-") : std::to_string(rank));
    if (Image* icon = rankIcon.Get()) {
        const bool medal = rank >= 1 && rank <= 3;
        icon->gameObject().SetActive(medal);
        if (medal) {
            // The medal test keeps the index in range: rank 1 takes picture 0, rank 3 picture 2.
            icon->sprite = playRankIcon[static_cast<std::size_t>(rank - 1)];
        }
    }
    Write(userName, name);
    Write(gemText, std::to_string(gemAmount));
    Write(killText, std::to_string(killCount));
}

void UIPlayerRecord::SetInfo(std::string_view name, int grade) {
    (void)grade;
    Write(userName, name);
}

// Without this a copied row would write into the original's fields. The medal sprites are held by
// value and need no remapping.
void UIPlayerRecord::OnCloned(const CloneMap& map) {
    userName = map.Remap(userName);
    rankText = map.Remap(rankText);
    rankIcon = map.Remap(rankIcon);
    gemText = map.Remap(gemText);
    killText = map.Remap(killText);
}

}  // namespace gemfall
