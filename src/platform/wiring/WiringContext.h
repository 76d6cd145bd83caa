#pragma once
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "platform/AppSettings.h"
#include "platform/Services.h"

namespace quillory {

class GameScript;
class DeckManager;
class ParScript;
class CreateCardsScript;
class RandomnessScript;
class CardImageManager;
class PlaceHolderManagerScript;
class SizeDetectorScript;
class SoundManagerScript;
class AlignmentManagerScript;
class PopupsManagerScript;
class OverviewHandleScript;
class AdManagerScript;
class PlayServicesScript;
class GPGSScript;
class HomeBackScript;
class HomeScript;
class SplashScript;
class GameSelectionScript;
class HolesPageScript;
class PanelEndScript;
class FinishScreenScript;
class StatScript;
class SettingsBtnListener;
class ThemeScript;
class NotificationScript;
class MobileSecretHandler;
class ExitScript;
class SaveNoticeScript;

// The one place the whole scene is put together, as a scene file would: every panel, template
// and component, and the references between them. Each subsystem builds its part (Build*) and
// then sets the references that reach into the other parts (Link*). Everything named here lives
// as long as the scene.
struct WiringContext {
    engine::Scene* scene = nullptr;
    platform::Services* services = nullptr;
    const platform::AppSettings* settings = nullptr;

    // Layers under the canvas, bottom to top; panels go into the layer of their kind.
    engine::SceneObject* canvas = nullptr;
    engine::Canvas* canvasComponent = nullptr;
    engine::SceneObject* baseLayer = nullptr;      // home screen, game panel, the hidden test button
    engine::SceneObject* popupLayer = nullptr;     // exclusive popups
    engine::SceneObject* stackedLayer = nullptr;   // settings, help, theme
    engine::SceneObject* overlayLayer = nullptr;   // statistics, finish, exit popup, ad test panel
    engine::SceneObject* servicesLayer = nullptr;  // SDK screens: house ads, leaderboard
    engine::SceneObject* splashLayer = nullptr;    // splash, above everything
    engine::SceneObject* managers = nullptr;       // objects that hold components only (no picture)

    // The ten panels of the panel switcher.
    engine::SceneObject* settingPopup = nullptr;
    engine::SceneObject* helpPopup = nullptr;
    engine::SceneObject* holePopup = nullptr;
    engine::SceneObject* quitPopup = nullptr;
    engine::SceneObject* gamePopup = nullptr;
    engine::SceneObject* gameSelectionPopup = nullptr;
    engine::SceneObject* homePopup = nullptr;
    engine::SceneObject* restartPopup = nullptr;
    engine::SceneObject* themePopup = nullptr;
    engine::SceneObject* endPopup = nullptr;
    // Panels outside the switcher.
    engine::SceneObject* splashPanel = nullptr;
    engine::SceneObject* exitPopup = nullptr;
    engine::SceneObject* newCoursePopup = nullptr;
    engine::SceneObject* statsPanel = nullptr;
    engine::SceneObject* finishPanel = nullptr;
    engine::SceneObject* adTestPanel = nullptr;
    engine::SceneObject* secretButton = nullptr;

    // Components other parts link to.
    GameScript* game = nullptr;
    DeckManager* deck = nullptr;
    ParScript* par = nullptr;
    CreateCardsScript* createCards = nullptr;
    RandomnessScript* randomness = nullptr;
    CardImageManager* cardImages = nullptr;
    PlaceHolderManagerScript* placeHolders = nullptr;
    SizeDetectorScript* sizeDetector = nullptr;
    SoundManagerScript* sound = nullptr;
    AlignmentManagerScript* alignment = nullptr;
    PopupsManagerScript* popupsManager = nullptr;
    OverviewHandleScript* overview = nullptr;
    AdManagerScript* adManager = nullptr;
    PlayServicesScript* playServices = nullptr;
    GPGSScript* gpgs = nullptr;
    HomeBackScript* homeBack = nullptr;
    HomeScript* home = nullptr;
    SplashScript* splash = nullptr;
    GameSelectionScript* gameSelection = nullptr;
    HolesPageScript* holesPage = nullptr;
    PanelEndScript* panelEnd = nullptr;
    FinishScreenScript* finishScreen = nullptr;
    StatScript* stats = nullptr;
    SettingsBtnListener* settingsButtons = nullptr;
    ThemeScript* theme = nullptr;
    NotificationScript* notification = nullptr;
    MobileSecretHandler* secretHandler = nullptr;
    ExitScript* exitScript = nullptr;
    SaveNoticeScript* saveNotice = nullptr;
};

}  // namespace quillory
