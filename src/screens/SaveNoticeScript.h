#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace quillory {

// Keeps the player told about saving, and keeps held-back writes moving:
// - the store's notice (a damaged file set aside, a folder that cannot be written, a full disk) is
//   shown once, in a popup over the home screen the first time the home screen shows; OK or the
//   back key closes it;
// - when writes are held back (another program holds the file) a toast says so once, the writes are
//   retried every kRetrySeconds, and a second toast says when they are saved;
// - going to the background gives the held writes a last, longer attempt.
class SaveNoticeScript : public engine::Component {
public:
    static constexpr const char* kCantSaveText = "Progress can't be saved right now";
    static constexpr const char* kSavedAgainText = "Progress saved again";
    static constexpr double kRetrySeconds = 0.25;
    static constexpr double kToastSeconds = 3;

    const char* TypeName() const override { return "SaveNoticeScript"; }
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    // The popup's OK button.
    void CloseStoreNotice();

    engine::Ref<engine::SceneObject> homePanel;
    engine::Ref<engine::SceneObject> storeNotice;
    engine::Ref<engine::Text> storeNoticeText;
    engine::Ref<engine::SceneObject> toast;
    engine::Ref<engine::Text> toastText;

private:
    engine::Routine RetryHeldWrites();
    engine::Routine HideToast();
    void ShowToast(const char* text);

    bool storeNoticeDone_ = false;
    bool retrying_ = false;
};

}  // namespace quillory
