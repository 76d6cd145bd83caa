#include "cards/AlignmentManagerScript.h"

namespace quillory {

void AlignmentManagerScript::AlignObjects(double AR) { AlignHomeBtns(AR); }

void AlignmentManagerScript::AlignHomeBtns(double AR) {
    if (!HomeBtnGroup) return;
    float s = 1, y = 0;
    if (AR <= 1.5) {
        s = 1, y = -35;
    } else if (AR <= 1.66) {
        s = 1.1f, y = 0;
    } else if (AR <= 2.05) {
        s = 1, y = 1.5f;
    } else if (AR <= 2.11) {
        s = 1, y = 3;
    } else {
        s = 1.03f, y = 9;
    }
    HomeBtnGroup->localScale = {s, s, 0};
    HomeBtnGroup->localPosition = {0, y, 0};
}

}  // namespace quillory
