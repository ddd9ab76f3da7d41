#include "ui/lobby/UIUserLv.h"

namespace gemfall {

void UIUserLv::SetInfo(int grade, int exp) {
    (void)grade;
    (void)exp;
}

}  // namespace gemfall
