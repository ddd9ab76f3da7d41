/*
 * Fills one row of a ranking with rank, score, name and country flag. SetRankInfo and
 * UpdateContent share Show and differ only in whether a rank of 0 counts as unranked.
 */
#include "ui/popups/UIScrollItem_RankItem.h"

#include <charconv>

#include "platform/core/CloneMap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gemfall {
namespace {

void WriteNumber(Text& text, int value) {
    // Sixteen characters hold any 32-bit int, whose longest form has 11. to_chars writes no
    // terminator, so the length is passed along.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

void UIScrollItem_RankItem::OnCloned(const CloneMap& map) {
    RankText = map.Remap(RankText);
    UserNameText = map.Remap(UserNameText);
    ScoreText = map.Remap(ScoreText);
    CountryFlag = map.Remap(CountryFlag);
}

void UIScrollItem_RankItem::SetRankInfo(const VantorRankUserInfo& info) {
    // Rank 0 means no place yet, so rank and score both show a dash.
    Show(info, info.Rank != 0);
}

void UIScrollItem_RankItem::UpdateContent(const VantorRankUserInfo& info) {
    Show(info, true);
}

void UIScrollItem_RankItem::Show(const VantorRankUserInfo& info, bool ranked) {
    for (const auto& [field, value] : {std::pair{&RankText, info.Rank}, {&ScoreText, info.Score}}) {
        if (Text* text = field->Get()) {
            if (ranked) {
                WriteNumber(*text, value);
            } else {
                text->SetText("-");
            }
        }
    }
    if (Text* name = UserNameText.Get()) {
        name->SetText(info.UserName);
    }
    if (Image* flag = CountryFlag.Get()) {
        const Sprite* picture = flagSource ? flagSource(info.CountryCode) : nullptr;
        // The flag is hidden when no picture is found, so a reused row does not keep the previous
        // player's flag.
        flag->gameObject().SetActive(picture != nullptr);
        if (picture != nullptr) {
            flag->sprite = *picture;
        }
    }
}

}  // namespace gemfall
