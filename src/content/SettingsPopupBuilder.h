#pragma once

namespace gemfall {

class Transform;
class UIPopupManager;

// Lays out the settings pop-up (sound, notifications, language, rating, the
// nickname) and the nickname pop-up with its text field and Hangul switch;
// fills the manager's references.
class SettingsPopupBuilder {
public:
    static void Build(Transform& root, UIPopupManager& manager);
};

}  // namespace gemfall
