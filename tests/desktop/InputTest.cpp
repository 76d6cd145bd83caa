/*
 * Drives the desktop input path with hand-made SDL events, with no window open, and checks what
 * reaches the game. CanvasMap turns reference points into window pixels, InputTranslator::Handle
 * takes the events, and ApplyFrame, Scene::Step and AfterStep then run a frame in that order. The
 * fixture's buttons count their taps, so most tests compare counters, while others read the
 * scene's input or the focus between those calls. Two further tests check the canvas scale and the
 * command line parser on their own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/desktop/CanvasMap.h"
#include "backends/desktop/CommandLine.h"
#include "backends/desktop/InputTranslator.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace {

using desktop::CanvasMap;
using desktop::InputTranslator;

// A canvas with two buttons side by side and a label over the right one.
class Input : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the scene, the translator and both
    // counters start fresh. The left button is centred on (-200, 100) and the right one on (200,
    // 100), each 160 x 80 units.
    Input() {
        canvas = scene.CreateObject("Canvas");
        canvas->size = {1280, 720};
        canvasComponent = canvas->AddComponent<engine::Canvas>();
        left = Button("Left", {-200, 100}, leftTaps);
        right = Button("Right", {200, 100}, rightTaps);
        // The label is a child of the right button and lies over its middle, so a click there
        // tests that the text does not swallow the tap.
        engine::SceneObject* label = scene.CreateObject("Label", right);
        label->size = {100, 40};
        label->AddComponent<engine::Text>()->text = "over the button";
        scene.Load();
    }
    engine::SceneObject* Button(const char* name, engine::Vec2 at, int& taps) {
        engine::SceneObject* o = scene.CreateObject(name, canvas);
        o->localPosition = {at.x, at.y, 0};
        o->size = {160, 80};
        o->AddComponent<engine::Image>();
        // The counter is captured by reference, so it must live as long as the button can be
        // clicked. Both counters are fields of the fixture that owns the scene.
        o->AddComponent<engine::Button>()->onClick = [&taps] { ++taps; };
        return o;
    }
    // Tests that change the match weight set it first and then ask for the map.
    CanvasMap Map(float w, float h) const { return CanvasMap::For(canvasComponent, w, h); }
    // Window pixel of a reference point.
    static SDL_Event Mouse(Uint32 type, float px, float py, float ppp = 1) {
        // SDL gives mouse positions in window units, not pixels, hence the division by ppp. In a
        // 2560-wide window with ppp 2, pixel 1680 becomes 840. The zeroed event also leaves the
        // device id at 0, so it does not pass for a copy of a touch.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The left button is reported as held, which makes this motion a drag.
            e.motion.x = static_cast<Sint32>(px / ppp), e.motion.y = static_cast<Sint32>(py / ppp),
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(px / ppp), e.button.y = static_cast<Sint32>(py / ppp);
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        // Zeroing leaves the modifiers and the repeat flag at 0, so this is a fresh, plain press
        // unless the caller changes the fields.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // The order matters: ApplyFrame puts the input into the scene before Step uses it, and
    // AfterStep follows once the step is done. Tests that look at the state in between make the
    // three calls themselves.
    void Frame() {
        input.ApplyFrame(scene);
        scene.Step(1.0 / 60);
        input.AfterStep(scene);
    }
    // Takes reference points, not pixels. Both events arrive before the first frame, and the two
    // frames let the scene see the press in one and the release in the other.
    void Click(const CanvasMap& m, engine::Vec2 down, engine::Vec2 up, float ppp = 1) {
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, m.PixelX(down.x), m.PixelY(down.y), ppp), scene, m, ppp);
        input.Handle(Mouse(SDL_MOUSEBUTTONUP, m.PixelX(up.x), m.PixelY(up.y), ppp), scene, m, ppp);
        Frame();
        Frame();
    }
    engine::Scene scene;
    engine::SceneObject *canvas, *left, *right;
    engine::Canvas* canvasComponent;
    InputTranslator input;
    // Handed to Button by reference in the constructor. These initial values are set before the
    // constructor body runs.
    int leftTaps = 0, rightTaps = 0;
};

TEST_F(Input, AClickTapsTheReceiverUnderItAtEveryWindowSizeAndMatch) {
    struct Case {
        float w, h, match, ppp;
    };
    // The scales are 1, 1.5, 1.5, 0.8 and 2. The third case matches the height, 1080 / 720, and
    // the last one has two pixels per window unit.
    const Case cases[] = {
        {1280, 720, 0, 1}, {1920, 1080, 0, 1}, {2340, 1080, 1, 1}, {1024, 768, 0, 1}, {2560, 1440, 0, 2}};
    int expected = 0;
    for (const Case& c : cases) {
        canvasComponent->matchWidthOrHeight = c.match;
        const CanvasMap m = Map(c.w, c.h);
        // Near the button's edge, inside: still the button.
        Click(m, {-200 + 75, 100 - 35}, {-200 + 75, 100 - 35}, c.ppp);
        // The click was at (-125, 65). The button spans x from -280 to -120 and y from 60 to 140,
        // so that is 5 units inside two of its edges.
        EXPECT_EQ(leftTaps, ++expected) << c.w << "x" << c.h;
        // On the label over the right button: the label takes no taps, the button does.
        Click(m, {200, 100}, {200, 100}, c.ppp);
        EXPECT_EQ(rightTaps, expected) << c.w << "x" << c.h;
        // Between the buttons: nothing.
        Click(m, {0, 100}, {0, 100}, c.ppp);
        // A click in the gap must change neither counter: after the first case both stand at 1 and
        // the sum is 2.
        EXPECT_EQ(leftTaps + rightTaps, 2 * expected);
    }
}

TEST_F(Input, PressingOnOneButtonAndReleasingOnAnotherTapsNeither) {
    const CanvasMap m = Map(1280, 720);
    // The press lands on the left button and the release on the right one.
    Click(m, {-200, 100}, {200, 100});
    EXPECT_EQ(leftTaps + rightTaps, 0);
    // Sliding off and back on the same button still counts, as on a phone.
    Click(m, {-200, 100}, {-180, 110});
    EXPECT_EQ(leftTaps, 1);
}

TEST_F(Input, AFingerTapIsOneTapAndItsMouseCopyIsIgnored) {
    const CanvasMap m = Map(1280, 720);
    SDL_Event down{}, up{}, mouseDown{}, mouseUp{};
    down.type = SDL_FINGERDOWN, up.type = SDL_FINGERUP;
    down.tfinger.fingerId = up.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, from 0 to 1, so the pixel is divided
    // by the window size.
    down.tfinger.x = up.tfinger.x = m.PixelX(200) / 1280;
    down.tfinger.y = up.tfinger.y = m.PixelY(100) / 720;
    mouseDown = Mouse(SDL_MOUSEBUTTONDOWN, m.PixelX(200), m.PixelY(100));
    mouseUp = Mouse(SDL_MOUSEBUTTONUP, m.PixelX(200), m.PixelY(100));
    // SDL_TOUCH_MOUSEID marks mouse events that SDL makes up from a touch. Without it these two
    // would look like a real click and could tap the button again.
    mouseDown.button.which = mouseUp.button.which = SDL_TOUCH_MOUSEID;
    // Each mouse copy follows its finger event, so the translator has to drop the copies while the
    // finger is still being tracked.
    for (const SDL_Event& e : {down, mouseDown, up, mouseUp}) input.Handle(e, scene, m, 1);
    Frame();
    Frame();
    EXPECT_EQ(rightTaps, 1);
}

TEST_F(Input, EveryTouchPhaseIsSeenForAFrameInOrder) {
    const CanvasMap m = Map(1280, 720);
    // A whole drag arrives between two frames: the scene still sees began, moved and ended.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600), scene, m, 1);
    input.Handle(Mouse(SDL_MOUSEMOTION, 300, 600), scene, m, 1);
    input.Handle(Mouse(SDL_MOUSEMOTION, 500, 610), scene, m, 1);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 500, 610), scene, m, 1);
    std::vector<engine::TouchPhase> seen;
    // Stops once Ended is seen; the limit of 5 keeps the test from hanging if it never comes.
    for (int i = 0; i < 5 && (seen.empty() || seen.back() != engine::TouchPhase::Ended); ++i) {
        input.ApplyFrame(scene);
        // An ASSERT, because the next line reads touches[0].
        ASSERT_EQ(scene.input().touches.size(), 1u);
        seen.push_back(scene.input().touches[0].phase);
        scene.Step(1.0 / 60);
        input.AfterStep(scene);
    }
    // The two motions before the first frame are merged into a single Moved, while Began and Ended
    // each keep a frame.
    EXPECT_EQ(seen, (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                     engine::TouchPhase::Ended}));
    // Pixels with y up, as the gesture reader expects.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600), scene, m, 1);
    input.ApplyFrame(scene);
    // The event's y counts down from the top: 720 - 600 = 120.
    EXPECT_EQ(scene.input().touches[0].position, (engine::Vec2{100, 120}));
    // Something is still pending right after Began. It clears only when the next frame, with no
    // new event, reports the touch as Stationary.
    EXPECT_TRUE(input.HasPending());
    scene.Step(1.0 / 60);
    input.AfterStep(scene);
    input.ApplyFrame(scene);
    EXPECT_EQ(scene.input().touches[0].phase, engine::TouchPhase::Stationary);
    EXPECT_FALSE(input.HasPending());
}

TEST_F(Input, EscapeIsTheBackKeyAndEachPressIsDownForOneFrame) {
    const CanvasMap m = Map(1280, 720);
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), scene, m, 1);
    // The release is handled before any frame has run, yet the press must still show up in the
    // next one.
    input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE), scene, m, 1);
    input.ApplyFrame(scene);
    EXPECT_TRUE(scene.input().backKeyDown) << "a quick press is not lost";
    input.ApplyFrame(scene);
    EXPECT_FALSE(scene.input().backKeyDown);
    // Held: one frame for the press, and one more for each auto-repeat the system sends.
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), scene, m, 1);
    // No key-up has been sent, so the key is still held, but only the first frame reports it.
    const bool expected[] = {true, false, false};
    for (bool down : expected) {
        input.ApplyFrame(scene);
        EXPECT_EQ(scene.input().backKeyDown, down);
    }
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    input.Handle(repeat, scene, m, 1);
    input.ApplyFrame(scene);
    EXPECT_TRUE(scene.input().backKeyDown);
    input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE), scene, m, 1);
    input.ApplyFrame(scene);
    EXPECT_FALSE(scene.input().backKeyDown);
    // A screen above the game that takes the press keeps it from the game.
    int taken = 0;
    // Returning true takes the press. The hook does so for the first call only, so the first press
    // below is kept from the scene and the second gets through.
    input.onBackPress = [&taken] { return ++taken == 1; };
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), scene, m, 1);
    input.ApplyFrame(scene);
    EXPECT_FALSE(scene.input().backKeyDown);
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE), scene, m, 1);
    input.ApplyFrame(scene);
    EXPECT_TRUE(scene.input().backKeyDown);
    EXPECT_EQ(taken, 2);
    // The browser's back gesture is the same press, screens above the game first.
    input.PressBack();
    EXPECT_TRUE(input.HasPending());
    input.ApplyFrame(scene);
    EXPECT_TRUE(scene.input().backKeyDown);
    // PressBack asks the hook too; this third call returns false, so the game gets the press.
    EXPECT_EQ(taken, 3);
    // F11 is answered through the returned effect, which the caller has to carry out; F5 has none.
    EXPECT_EQ(input.Handle(Key(SDL_KEYDOWN, SDLK_F11), scene, m, 1), InputTranslator::Effect::ToggleFullscreen);
    EXPECT_EQ(input.Handle(Key(SDL_KEYDOWN, SDLK_F5), scene, m, 1), InputTranslator::Effect::None);
}

TEST_F(Input, KeysMoveAndPressTheFocusAndAClickHidesIt) {
    const CanvasMap m = Map(1280, 720);
    // Sends a key-down without a key-up and runs one frame, so the result can be checked at once.
    auto press = [&](SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e = Key(SDL_KEYDOWN, key);
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        const InputTranslator::Effect effect = input.Handle(e, scene, m, 1);
        Frame();
        return effect;
    };
    auto focused = [&] {
        // Shown() gives null while the focus is hidden, which the tests see as an empty name.
        const engine::SceneObject* o = scene.focus().Shown();
        return o ? o->name() : std::string();
    };
    EXPECT_EQ(press(SDLK_TAB), InputTranslator::Effect::Redraw);  // shows the focus on the first
    // The first key only brings the focus into view; it does not move on to the second button.
    EXPECT_EQ(focused(), "Left");
    press(SDLK_RETURN);
    EXPECT_EQ(leftTaps, 1);
    press(SDLK_RIGHT);
    EXPECT_EQ(focused(), "Right");
    press(SDLK_SPACE);
    press(SDLK_SPACE, KMOD_NONE, 1);     // a held key's repeat presses nothing more
    press(SDLK_KP_ENTER, KMOD_NONE, 1);  // nor the keypad's
    EXPECT_EQ(rightTaps, 1);
    press(SDLK_KP_ENTER);
    EXPECT_EQ(rightTaps, 2);
    // Shift reverses the direction, from Right back to Left.
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), "Left");
    // Repeats count for moving but not for pressing: holding Tab walks through the buttons, while
    // holding Space or Enter taps once.
    press(SDLK_TAB, KMOD_NONE, 1);  // a held Tab walks on
    EXPECT_EQ(focused(), "Right");
    EXPECT_EQ(press(SDLK_h, KMOD_LCTRL), InputTranslator::Effect::None);  // a shortcut of the system's
    // A click hides the focus; the next key shows it where it was, pressing nothing.
    Click(m, {-200, 100}, {-200, 100});
    // One tap from Return earlier and one from this click.
    EXPECT_EQ(leftTaps, 2);
    EXPECT_EQ(focused(), "");
    press(SDLK_RETURN);
    // The focus returns to Right, where it last was, not to the button that was clicked. rightTaps
    // stays at 2 because this Return only showed the focus.
    EXPECT_EQ(focused(), "Right");
    EXPECT_EQ(rightTaps, 2);
}

TEST_F(Input, WindowEventsBecomeTheGamesLifecycle) {
    const CanvasMap m = Map(1280, 720);
    struct Case {
        Uint8 event;
        InputTranslator::Effect effect;
    };
    // The cases share one translator and repeat the same effect several times in a row, so each
    // event must give its effect whatever came before it.
    const Case cases[] = {{SDL_WINDOWEVENT_MINIMIZED, InputTranslator::Effect::Background},
                          {SDL_WINDOWEVENT_FOCUS_LOST, InputTranslator::Effect::Background},
                          {SDL_WINDOWEVENT_HIDDEN, InputTranslator::Effect::Background},  // a hidden tab
                          {SDL_WINDOWEVENT_RESTORED, InputTranslator::Effect::Foreground},
                          {SDL_WINDOWEVENT_SHOWN, InputTranslator::Effect::Foreground},
                          {SDL_WINDOWEVENT_FOCUS_GAINED, InputTranslator::Effect::Foreground},
                          {SDL_WINDOWEVENT_SIZE_CHANGED, InputTranslator::Effect::Resize},
                          {SDL_WINDOWEVENT_EXPOSED, InputTranslator::Effect::Expose},
                          {SDL_WINDOWEVENT_CLOSE, InputTranslator::Effect::Quit}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        EXPECT_EQ(input.Handle(e, scene, m, 1), c.effect) << static_cast<int>(c.event);
    }
}

TEST(CanvasMapTest, TheCanvasIsCentredAndScaledByTheMatchWeight) {
    // This canvas belongs to no scene; its default reference size is what the expected scales rest
    // on.
    engine::Canvas canvas;
    struct Case {
        float w, h, match, scale;
    };
    // Match 0 scales by width and match 1 by height. A 2340 x 1080 window thus gives 1080 / 720 =
    // 1.5 with match 1, but 2340 / 1280 = 1.828125 with match 0.
    const Case cases[] = {{1280, 720, 0, 1},
                          {1920, 1080, 0, 1.5f},
                          {2340, 1080, 1, 1.5f},
                          {1024, 768, 0, 0.8f},
                          {2340, 1080, 0, 1.828125f}};
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        const CanvasMap m = CanvasMap::For(&canvas, c.w, c.h);
        EXPECT_NEAR(m.scale, c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(m.PixelX(0), c.w / 2);
        EXPECT_FLOAT_EQ(m.PixelY(0), c.h / 2);
        // A round trip through pixels and back, using a corner of the 1280 x 720 reference area,
        // where a wrong scale or offset shows most.
        const engine::Vec2 back = m.ToReference(m.PixelX(-640), m.PixelY(360));
        EXPECT_NEAR(back.x, -640, 1e-3);
        EXPECT_NEAR(back.y, 360, 1e-3);
    }
}

TEST(CommandLineTest, OptionsAndTheirErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // a part of the message, or "" for none
    };
    // A value may follow its option or be joined with =, and an empty joined value counts as
    // missing. --script on its own is an error that must mention --screenshot.
    const Case cases[] = {
        {{}, ""},
        {{"--size", "1920x1080", "--fullscreen"}, ""},
        {{"--size=2340x1080"}, ""},
        {{"--data-dir", "/tmp/q", "--config", "q.conf", "--log"}, ""},
        {{"--screenshot", "a.png", "--script", "s.txt"}, ""},
        {{"--screenshot=a.png"}, ""},
        {{"--quit-after", "2.5"}, ""},
        {{"--frame-log", "frames.txt"}, ""},
        {{"--frame-log"}, "--frame-log needs"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "1920"}, "--size"},
        {{"--size", "1920x1080x3"}, "--size"},
        {{"--size"}, "--size needs"},
        {{"--data-dir"}, "--data-dir needs"},
        {{"--data-dir="}, "--data-dir needs"},
        {{"--script", "s.txt"}, "--screenshot"},
        {{"--quit-after", "soon"}, "--quit-after"},
        {{"--quit-after", "-1"}, "--quit-after"},
        {{"--frobnicate"}, "unknown option"},
        {{"game.txt"}, "unknown option"},
    };
    for (const Case& c : cases) {
        // The first entry is the program's name, as in a real argv, so the options start at index
        // 1.
        std::vector<const char*> argv{"quillory"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const desktop::CommandLine cl = desktop::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
        const std::string joined = c.args.empty() ? "(none)" : c.args[0];
        // No error needs a comparison of its own: find("") succeeds at position 0 in any string,
        // so a search would prove nothing.
        if (*c.error == '\0')
            EXPECT_EQ(cl.error, "") << joined;
        else
            EXPECT_NE(cl.error.find(c.error), std::string::npos) << joined << ": " << cl.error;
    }
    const char* argv[] = {"quillory", "--size", "2340x1080", "--data-dir=/tmp/x", "--version"};
    // The count must match the array above. This run mixes both ways of giving a value and checks
    // that the parsed values arrive, not just that there is no error.
    const desktop::CommandLine cl = desktop::CommandLine::Parse(5, argv);
    EXPECT_EQ(cl.width, 2340);
    EXPECT_EQ(cl.height, 1080);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_TRUE(cl.version);
}

}  // namespace
