#include "fighter/PlayCharacter.h"

namespace gemfall {

// The attack order the controls give, for builds without the thrown
// weapons: it marks the attack input held and nothing more. Weak, so that
// the weapons' own definition replaces it wherever both are linked.
[[gnu::weak]] void PlayCharacter::OnAttack(glm::vec3 dir) {
    (void)dir;
    attackTry = true;
}

}  // namespace gemfall
