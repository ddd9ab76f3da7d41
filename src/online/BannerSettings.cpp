#include "online/BannerSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/CSVReader.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace gemfall {

namespace {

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
    return page.replace(at, 4, encoded);
}

BannerSettings BannerSettings::Read(const std::filesystem::path& file,
                                    const std::function<void(const std::string&)>& problems) {
    const auto tell = [&](const std::string& what) {
        const std::string problem =
            "Build settings " + file.string() + ": " + what + "; no banners are shown";
        if (problems) {
            problems(problem);
        } else {
            Log::Error(problem);
        }
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        tell("the file cannot be read");
        return {};
    }
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    const auto banners = root.is_object() ? root.find("banners") : root.end();
    if (!root.is_object() || banners == root.end() || !banners->is_object()) {
        tell("'banners' must be an object");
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
        loaded = Read(CSVReader::GetDataFolder() / kFile);
    }
    return *loaded;
}

void BannerSettings::Use(BannerSettings settings) {
    LoadedBannerSettings() = std::move(settings);
}

}  // namespace gemfall
