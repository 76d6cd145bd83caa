#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

class SoundManagerScript;
class OverviewHandleScript;

// The home screen: play, theme, the maker's pages, and Continue while a course is in progress.
// The first showing after installation presents the highlighted theme button.
class HomeScript : public engine::Component {
public:
    const char* TypeName() const override { return "HomeScript"; }
    void OnEnable() override;

    // 1 course selection (while a course is in progress, the new-course question first), 2 theme
    // panel, 5 developer page; every index clicks first.
    void BtnListener(int i);
    // The new-course question: 0 goes on with the course in progress, 1 the course selection.
    void NewCourseListener(int i);
    void TermBtn();
    void PPBtn();
    // Goes on with the stored course at its next hole.
    void ContinueBtn();
    // A course was started, its first hole has begun and holes remain.
    bool IsCourseInProgress() const;
    void SetContinueVisibility();

    engine::Ref<engine::SceneObject> themeBtn;
    engine::Ref<engine::SceneObject> themeBtnRed;
    engine::Ref<engine::SceneObject> continueBtn;
    engine::Ref<engine::SceneObject> newCoursePopup;
    SoundManagerScript* _soundHandle = nullptr;
    OverviewHandleScript* _overview = nullptr;
    std::vector<std::string> url;  // 0 terms of service, 1 privacy policy
    std::string developerPageUrl;

private:
    void ShowThemeHighlight();
    void OpenURL(const std::string& address);
    void Click();
};

}  // namespace quillory
