#include "cards/PopupsManagerScript.h"

namespace quillory {

void PopupsManagerScript::SetSize(double AR) {
    float a = 0;
    if (AR >= 1.25 && AR <= 1.9)
        a = 1;
    else if (AR >= 2.0 && AR <= 2.04)
        a = 0.9f;
    else if (AR >= 2.05 && AR <= 2.1)
        a = 0.85f;
    else if (AR >= 2.11 && AR <= 2.19)
        a = 0.82f;
    else if (AR >= 2.2)
        a = 0.81f;
    else
        return;  // the gaps below 1.25 and between 1.9 and 2.0 keep the scales as they are
    for (engine::SceneObject* popup : {settingPopup, helpPopup, winPopup, losePopup})
        if (popup) popup->localScale = {a, a, 0};
}

}  // namespace quillory
