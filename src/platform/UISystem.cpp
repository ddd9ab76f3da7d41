#include "platform/UISystem.h"

namespace gemfall {

void UISystem::DispatchInput(const InputState& /*input*/) {}
void UISystem::Layout() {}

}  // namespace gemfall
