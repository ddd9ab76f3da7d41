/*
 * Fills a list with random ranking entries drawn from one generator kept across calls, so a seed
 * and the same run of calls give the same entries with the same standard library.
 */
#include "BoardSeeder.h"

#include <array>
#include <string_view>

#include "platform/store/Base64.h"

namespace gemfall::server {

std::vector<SeedEntry> BoardSeeder::Make(int count) {
    static constexpr std::string_view kKeyAlphabet = "ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";
    static constexpr std::array<std::string_view, 8> kCountries = {"KR", "US", "DE", "FR",
                                                                   "JP", "BR", "GB", "ES"};
    std::uniform_int_distribution<std::size_t> letter(0, kKeyAlphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> country(0, kCountries.size() - 1);
    std::uniform_int_distribution<std::int64_t> score(0, 100000);
    std::vector<SeedEntry> entries;
    // count must not be negative: the cast makes -1 a huge size, and reserve would throw.
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string key;
        for (int k = 0; k < 10; ++k) {
            key += kKeyAlphabet[letter(random_)];
        }
        key += kCountries[country(random_)];
        // made_ goes on from the last call: after Make(3), the next call starts at "Trial 4".
        const std::string name = "Trial " + std::to_string(++made_);
        entries.push_back({key, key + Base64::Encode(name), score(random_)});
    }
    return entries;
}

}  // namespace gemfall::server
