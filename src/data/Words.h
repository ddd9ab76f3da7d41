#pragma once

#include <string>
#include <string_view>

namespace gemfall {

// Words of the language table in the player's language, as screens show
// them: the text, or "no data" when the word is missing.
namespace Words {

std::string Get(int id);
// The word with "{0}" and "{1}" replaced by the given texts, so each
// language puts them where its grammar wants them.
std::string Format(int id, std::string_view first, std::string_view second = {});

}  // namespace Words

}  // namespace gemfall
