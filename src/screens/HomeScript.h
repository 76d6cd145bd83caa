#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace quillory {

class SoundManagerScript;
class OverviewHandleScript;
class GameSelectionScript;

// The home screen: play, theme, the maker's pages, and Continue while a course is in progress.
// The first showing after installation presents the highlighted theme button.
class HomeScript : public engine::Component {
public:
    const char* TypeName() const override { return "HomeScript"; }
    void OnEnable() override;

    // 1 course selection (while a course is in progress, the new-course question first), 2 theme
    // panel, 5 developer page; every index clicks first.
    void BtnListener(int i);
    // The new-course question: 0 goes on with the course in progress, 1 the course selection (or,
    // asked by the daily course button, today's daily course).
    void NewCourseListener(int i);
    // Today's daily course: goes on with it when it is in progress, else starts it (after the
    // new-course question while another course is in progress).
    void DailyCourseBtn();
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
    // One line shown for kUrlNoteSeconds when a page cannot be opened (no browser).
    static constexpr const char* kUrlNoteText = "This page can't be opened: no web browser was found.";
    static constexpr double kUrlNoteSeconds = 4;
    engine::Ref<engine::SceneObject> urlNote;
    engine::Ref<engine::SceneObject> newCoursePopup;
    engine::Text* dailyCaption = nullptr;  // "Daily course", or "Continue daily" while today's is under way
    engine::Text* dailyNote = nullptr;     // the date, and today's best once set
    GameSelectionScript* _gameSelection = nullptr;
    SoundManagerScript* _soundHandle = nullptr;
    OverviewHandleScript* _overview = nullptr;
    std::vector<std::string> url;  // 0 terms of service, 1 privacy policy
    std::string developerPageUrl;

private:
    void ShowThemeHighlight();
    void OpenURL(const std::string& address);
    engine::Routine HideUrlNote();
    void Click();
    void StartDailyCourse();
    void SetDailyTexts();
    bool dailyAsked_ = false;  // the new-course question was asked by the daily course button
};

}  // namespace quillory
