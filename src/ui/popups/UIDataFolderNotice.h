#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace gemfall {

// Tells the player, once the lobby is up, that the user data folder could not
// be used at the start (it is a file, or cannot be written): the game plays,
// and nothing of this run is saved.
class UIDataFolderNotice final : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<UIDataFolderNotice>(*this);
    }

protected:
    void Start() override;

private:
    Routine TellWhenLoaded();
};

}  // namespace gemfall
