#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace gemfall {

// Tells the player, once each time it happens, that progress is not being
// saved: the settings store holds changes in memory only (a full disk, a
// folder that cannot be written). The notice waits for the lobby, so that it
// never covers a fight.
class UISaveFailureNotice final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UISaveFailureNotice>(*this);
    }

    // The user data folder could not be used at the start: the first notice
    // says that, in place of the general one, so the player reads one notice.
    void TellFolderUnusable() { folderUnusable_ = true; }

protected:
    void Update() override;

private:
    // The failure going on has been told.
    bool told_ = false;
    bool folderUnusable_ = false;
};

}  // namespace gemfall
