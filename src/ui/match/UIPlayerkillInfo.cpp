/*
 * Fills a kill-feed line with its two names and, when the line is cloned, points it at the copy's
 * own texts; a missing text is skipped.
 */
#include "ui/match/UIPlayerkillInfo.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

namespace gemfall {

void UIPlayerkillInfo::SetInfo(std::string_view from, std::string_view to) {
    if (Text* killer = killUserName.Get()) {
        killer->SetText(from);
    }
    if (Text* victim = killedUserName.Get()) {
        victim->SetText(to);
    }
}

void UIPlayerkillInfo::OnCloned(const CloneMap& map) {
    killUserName = map.Remap(killUserName);
    killedUserName = map.Remap(killedUserName);
}

}  // namespace gemfall
