// The screens' geometry: every button on screen, big enough for a finger, and clear of the others.
#include <functional>

#include "ScreensFixture.h"

namespace screenstest {
namespace {

struct Rect {
    float l, r, b, t;
};

Rect WorldRect(const engine::SceneObject* o) {
    const engine::Vec3 p = o->WorldPosition();
    const engine::Vec3 s = o->WorldScale();
    const float hw = o->size.x * s.x / 2, hh = o->size.y * s.y / 2;
    return {p.x - hw, p.x + hw, p.y - hh, p.y + hh};
}

bool Overlap(const Rect& a, const Rect& b) { return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t; }

class LayoutTest : public ScreensTest {};

TEST_F(LayoutTest, ButtonsAreOnScreenFingerSizedAndApart) {
    for (engine::SceneObject* panel : {Ctx().homePopup, Ctx().gameSelectionPopup, Ctx().holePopup, Ctx().endPopup,
                                       Ctx().quitPopup, Ctx().settingPopup, Ctx().helpPopup, Ctx().themePopup,
                                       Ctx().statsPanel, Ctx().finishPanel, Ctx().exitPopup}) {
        SCOPED_TRACE(panel->name());
        std::vector<engine::SceneObject*> buttons;
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
            if (o->GetComponent<engine::Button>()) buttons.push_back(o);
            for (int i = 0; i < o->childCount(); ++i) walk(o->GetChild(i));
        };
        walk(panel);
        ASSERT_FALSE(buttons.empty());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Rect r = WorldRect(buttons[i]);
            EXPECT_GE(r.r - r.l, 64.0f) << buttons[i]->name();
            EXPECT_GE(r.t - r.b, 64.0f) << buttons[i]->name();
            EXPECT_TRUE(r.l >= -640 && r.r <= 640 && r.b >= -300 && r.t <= 360) << buttons[i]->name();
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const bool themePair = buttons[i]->name().rfind("ThemeBtn", 0) == 0 &&
                                       buttons[j]->name().rfind("ThemeBtn", 0) == 0;  // never both shown
                if (!themePair) {
                    EXPECT_FALSE(Overlap(r, WorldRect(buttons[j]))) << buttons[i]->name() << " " << buttons[j]->name();
                }
            }
        }
    }
    // The hidden button stays clear of the game panel's buttons.
    const Rect secret = WorldRect(Ctx().secretButton);
    std::function<void(engine::SceneObject*)> walkGame = [&](engine::SceneObject* o) {
        if (o->GetComponent<engine::Button>()) {
            EXPECT_FALSE(Overlap(secret, WorldRect(o))) << o->name();
        }
        for (int i = 0; i < o->childCount(); ++i) walkGame(o->GetChild(i));
    };
    walkGame(Ctx().gamePopup);
}

// Position in drawing order: depth first, children after their parent, later siblings on top.
int DrawIndex(const engine::SceneObject* root, const engine::SceneObject* target) {
    int index = 0;
    std::function<bool(const engine::SceneObject*)> walk = [&](const engine::SceneObject* o) {
        if (o == target) return true;
        ++index;
        for (int i = 0; i < o->childCount(); ++i)
            if (walk(o->GetChild(i))) return true;
        return false;
    };
    return walk(root) ? index : -1;
}

TEST_F(LayoutTest, TheHiddenButtonLiesBeneathEveryPanel) {
    // Once revealed it stays; it must not float over a popup, least of all the panel it opens.
    const engine::SceneObject* root = A().scene().root();
    const int secret = DrawIndex(root, Ctx().secretButton);
    ASSERT_GE(secret, 0);
    for (engine::SceneObject* panel :
         {Ctx().gameSelectionPopup, Ctx().holePopup, Ctx().endPopup, Ctx().quitPopup, Ctx().restartPopup,
          Ctx().settingPopup, Ctx().helpPopup, Ctx().themePopup, Ctx().statsPanel, Ctx().finishPanel, Ctx().exitPopup,
          Ctx().adTestPanel, Ctx().splashPanel}) {
        EXPECT_LT(secret, DrawIndex(root, panel)) << panel->name();
    }
    // Above the two base screens, where it is meant to be seen.
    EXPECT_GT(secret, DrawIndex(root, Ctx().homePopup));
    EXPECT_GT(secret, DrawIndex(root, Ctx().gamePopup));
}

}  // namespace
}  // namespace screenstest
