/*
 * Fetches a table word in the player's current language and puts given texts in place of its
 * marks.
 */
#include "data/Words.h"

#include "data/LocalizeManager.h"
#include "data/TableManager.h"

namespace gemfall::Words {

namespace {

void Replace(std::string& text, std::string_view mark, std::string_view by) {
    // The search resumes behind the inserted text, so a mark inside `by` is not replaced again and
    // the loop ends.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
}

}  // namespace

std::string Get(int id) {
    return std::string(
        TableManager::instance().GetLanguageText(id, LocalizeManager::GetLanguageType()));
}

std::string Format(int id, std::string_view first, std::string_view second) {
    std::string text = Get(id);
    Replace(text, "{0}", first);
    Replace(text, "{1}", second);
    return text;
}

}  // namespace gemfall::Words
