/*
 * Reads the banner settings from the build's file, checks them and holds the set in use for the
 * whole program. Current reads the file on first need, unless Use has put settings in place
 * before; both work on one shared optional. A bad entry costs the whole block, so callers see
 * either complete settings or the defaults without banners.
 */
#include "online/BannerSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "data/BuildSettingsBlock.h"
#include "data/CSVReader.h"
#include "platform/net/HttpRequest.h"

namespace gemfall {

namespace {

// Empty means not read yet, which is different from settings read and found without banners.
std::optional<BannerSettings>& LoadedBannerSettings() {
    static std::optional<BannerSettings> settings;
    return settings;
}

}  // namespace

bool BannerSettings::IsWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

std::string BannerSettings::StorePage(std::string_view productID) const {
    std::string page = storePageUrl;
    const std::size_t at = page.find("{id}");
    if (at == std::string::npos) {
        return page;
    }
    // The form encoding percent-encodes every byte but the unreserved ones.
    const std::string encoded = HttpRequest::EncodeForm({{"", std::string(productID)}}).substr(1);
    // The empty key encodes as "=a%20b" for "a b", hence the dropped first character. The 4 is the
    // length of "{id}", and only its first occurrence is replaced.
    return page.replace(at, 4, encoded);
}

BannerSettings BannerSettings::Read(const std::filesystem::path& file,
                                    const std::function<void(const std::string&)>& problems) {
    const BuildSettingsBlock read(file, "banners", "no banners are shown", problems);
    const auto tell = [&read](const std::string& what) { read.Tell(what); };
    const nlohmann::json* banners = read.get();
    if (banners == nullptr) {
        return {};
    }
    BannerSettings settings;
    for (const auto& [name, into] :
         {std::pair<const char*, std::string*>{"listUrl", &settings.listUrl},
          {"termsUrl", &settings.termsUrl},
          {"privacyUrl", &settings.privacyUrl},
          {"storePageUrl", &settings.storePageUrl}}) {
        const auto found = banners->find(name);
        if (found == banners->end() || !found->is_string() ||
            !IsWebAddress(found->get_ref<const std::string&>())) {
            tell("'banners." + std::string(name) + "' must be an http:// or https:// address");
            return {};
        }
        *into = found->get<std::string>();
    }
    const auto hours = banners->find("refreshHours");
    // The order matters: presence, then type, then value. 0 is refused because the hours serve as
    // a period's length, and 24.0 because it is not an integer in JSON.
    if (hours == banners->end() || !hours->is_number_integer() || hours->get<int>() < 1) {
        tell("'banners.refreshHours' must be a whole number from 1");
        return {};
    }
    settings.refreshHours = hours->get<int>();
    return settings;
}

const BannerSettings& BannerSettings::Current() {
    std::optional<BannerSettings>& loaded = LoadedBannerSettings();
    if (!loaded) {
        // The result is kept even when the read failed, so the file is not read again.
        loaded = Read(CSVReader::GetDataFolder() / kFile);
    }
    return *loaded;
}

void BannerSettings::Use(BannerSettings settings) {
    LoadedBannerSettings() = std::move(settings);
}

}  // namespace gemfall
