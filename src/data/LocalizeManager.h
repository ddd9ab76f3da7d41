#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "data/TableRecords.h"
#include "platform/core/ObjectRef.h"

namespace gemfall {

class GameObject;
class UILocalize;

// The scene's localized labels, refilled together when the language changes,
// and the screens that compose texts of words themselves, refilled with them.
class LocalizeManager final : public SceneSingleton<LocalizeManager> {
public:
    void AddItem(UILocalize& item);
    // A screen's own refill of the texts it composes from words; it runs
    // after the labels on every change for as long as `screen` lives.
    void AddScreen(Component& screen, std::function<void()> refill);
    // Calls SetLanguage on every registered label, in registration order,
    // then every living screen's refill, in registration order.
    void ChangeLanguage(LanguageType language);
    int GetItemCount() const { return static_cast<int>(itemList.size()); }

    // Puts a word's text (and its font size, when given) on the label's Text;
    // false when the label has none.
    static bool WriteText(GameObject& label, const std::string& text, std::optional<int> fontSize);

    // The interface language labels take when they start: what the source
    // says (the profile's setting), or the device's language without one.
    static void SetLanguageSource(std::function<LanguageType()> source);
    static LanguageType GetLanguageType();
    // The language the settings' switch goes to: KOR becomes ENG, any other
    // value KOR.
    static LanguageType GetSwitchedLanguage(LanguageType current) {
        return current == LanguageType::KOR ? LanguageType::ENG : LanguageType::KOR;
    }

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<LocalizeManager>(*this);
    }

private:
    struct Screen {
        ObjectRef<Component> owner;
        std::function<void()> refill;
    };

    // Registered labels and screens; a destroyed one is passed over and
    // dropped.
    std::vector<ObjectRef<UILocalize>> itemList;
    std::vector<Screen> screenList;

    static inline std::function<LanguageType()> languageSource;
};

}  // namespace gemfall
