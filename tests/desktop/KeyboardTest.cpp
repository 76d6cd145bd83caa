// Keyboard play on the desktop: SDL key events go through SDL's event queue and the desktop's input
// translator into the real scene, on the screenshot session's virtual clock, and the frames are
// drawn by the desktop renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "backends/desktop/CanvasMap.h"
#include "backends/desktop/InputTranslator.h"
#include "backends/desktop/ScreenshotSession.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"

namespace {

using desktop::InputTranslator;
using desktop::ScreenshotSession;

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // One frame of the desktop loop: every waiting event, then the step.
    void Frame() {
        const desktop::CanvasMap map = desktop::CanvasMap::For(session.ctx().canvasComponent, 1280, 720);
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e, session.scene(), map, 1);
        input.ApplyFrame(session.scene());
        session.StepFrame();
        input.AfterStep(session.scene());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A key pressed and let go, as the system sends it, and the frame that sees it.
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frame();
        ++keys;
    }
    engine::SceneObject* Focused() { return session.scene().focus().Shown(); }
    bool Shown(const engine::SceneObject* o) const { return o && o->activeInHierarchy(); }
    // The control named `name` the keys reach now, if any.
    engine::SceneObject* Reachable(const std::string& name) {
        for (engine::SceneObject* o : session.scene().focus().Order())
            if (o->name() == name) return o;
        return nullptr;
    }
    // Tab until the focus is on `target`; false when it never gets there.
    bool TabTo(const engine::SceneObject* target) {
        if (!Focused()) Press(SDLK_TAB);
        for (size_t i = 0; i <= session.scene().focus().Order().size() && Focused() != target; ++i) Press(SDLK_TAB);
        return Focused() == target;
    }
    // The arrows toward a card: along the row of column tops, or up from the stock row.
    bool ArrowTo(const engine::SceneObject* target) {
        if (!Focused()) Press(SDLK_TAB);
        for (int i = 0; i < 12 && Focused() && Focused() != target; ++i) {
            const engine::SceneObject* at = Focused();
            const quillory::Card* card = at->GetComponent<quillory::Card>();
            const bool inTopRow = card && card->ownerDeckIndex >= 0 && card->ownerDeckIndex < 7;
            const float dx = target->WorldPosition().x - at->WorldPosition().x;
            if (!inTopRow)
                Press(at->WorldPosition().y > 250 ? SDLK_DOWN : SDLK_UP);
            else
                Press(dx > 0 ? SDLK_RIGHT : SDLK_LEFT);
        }
        return Focused() == target;
    }

    platform::AppSettings settings = desktoptest::UnpacedAds();
    ScreenshotSession session{desktoptest::FontDir(), settings};
    InputTranslator input;
    int keys = 0;
};

// The deal is over and the opening card turned: every column's top card is face up and the waste
// pile has its card.
bool Settled() {
    const quillory::GameScript* game = quillory::GameScript::Instance;
    const quillory::DeckManager& deck = *game->_deckManager;
    if (deck.WasteTop() < 0) return false;
    for (const auto& column : deck.tableauDeckArray)
        if (!column.empty())
            if (const quillory::Card* top = deck.CardAt(column.back()); !top || !top->canMove) return false;
    return true;
}

// A card of the current deal that a tap plays now: a column's top card one rank from the waste.
engine::SceneObject* PlayableColumnTop() {
    const quillory::GameScript* game = quillory::GameScript::Instance;
    const quillory::DeckManager& deck = *game->_deckManager;
    const quillory::Card* waste = deck.CardAt(deck.WasteTop());
    if (!waste) return nullptr;
    for (const auto& column : deck.tableauDeckArray)
        if (!column.empty())
            if (const quillory::Card* top = deck.CardAt(column.back());
                top && top->canMove && quillory::GameScript::CanPlayOn(top->cardValue, waste->cardValue))
                return top->object();
    return nullptr;
}

TEST_F(Keyboard, AWholeNineHoleCourseIsPlayedWithKeysOnly) {
    ASSERT_TRUE(session.ok()) << session.error();
    Frames(120);  // past the splash
    const quillory::WiringContext& ctx = session.ctx();
    ASSERT_TRUE(Shown(ctx.homePopup));
    int played = 0, draws = 0, arrowMisses = 0, holesSeen = 0;
    bool drawWithEnter = false;
    for (int guard = 0; guard < 200000 && !Shown(ctx.endPopup); ++guard) {
        const quillory::GameScript* game = quillory::GameScript::Instance;
        // Whatever screen or popup is up, its buttons are what the keys reach.
        const char* wanted[] = {"Close", "Holes9Btn", "ContinueBtn", "PlayBtn"};
        engine::SceneObject* button = nullptr;
        for (const char* name : wanted)
            if (!button) button = Reachable(name);
        const bool atTable =
            Shown(ctx.gamePopup) && !button && game && game->CanPressBtns() && !game->isGameCompleted && Settled();
        if (!atTable) {
            if (button) {
                if (button->name() == std::string("ContinueBtn")) ++holesSeen;
                ASSERT_TRUE(TabTo(button)) << button->Path();
                Press(SDLK_RETURN);
            }
            Frame();
            continue;
        }
        if (engine::SceneObject* card = PlayableColumnTop()) {
            if (!ArrowTo(card)) {
                ++arrowMisses;
                ASSERT_TRUE(TabTo(card));
            }
            const int before = static_cast<int>(game->_deckManager->usedDeckArray.size());
            Press(SDLK_RETURN);
            ASSERT_EQ(static_cast<int>(game->_deckManager->usedDeckArray.size()), before + 1)
                << "Enter plays " << card->Path() << ", focus on " << (Focused() ? Focused()->Path() : "nothing");
            ++played;
        } else if (!game->_deckManager->dealerDeckArray.empty()) {
            // Draw by N, or by Enter on the stock's top card.
            drawWithEnter = !drawWithEnter;
            const int before = static_cast<int>(game->_deckManager->dealerDeckArray.size());
            if (drawWithEnter) {
                const quillory::Card* top = game->_deckManager->CardAt(game->_deckManager->dealerDeckArray.front());
                ASSERT_TRUE(top);
                ASSERT_TRUE(TabTo(top->object())) << top->object()->Path() << " " << top->ownerDeckIndex << " focus "
                                                  << (Focused() ? Focused()->Path() : "none");
                Press(SDLK_SPACE);
            } else {
                Press(SDLK_n);
            }
            ASSERT_EQ(static_cast<int>(game->_deckManager->dealerDeckArray.size()), before - 1) << "a draw";
            ++draws;
        }
        Frames(20);  // the card lands
    }
    ASSERT_TRUE(Shown(ctx.endPopup));
    EXPECT_EQ(holesSeen, 9);
    for (int hole = 0; hole < 9; ++hole)
        EXPECT_NE(session.prefs().GetInt("ScoreHole" + std::to_string(hole), -1000), -1000) << hole;
    EXPECT_GT(played, 9 * 5);
    EXPECT_GT(draws, 9 * 5);
    EXPECT_EQ(arrowMisses, 0) << "the arrows reach every playable column top";
    // The end panel's button too, and home again.
    engine::SceneObject* home = Reachable("HomeBtn");
    ASSERT_TRUE(home);
    ASSERT_TRUE(TabTo(home));
    Press(SDLK_RETURN);
    Frames(30);
    EXPECT_TRUE(Shown(ctx.homePopup));
    EXPECT_FALSE(Shown(ctx.endPopup));
}

// The letters do what their buttons do, wherever the focus is, and only at the table: H marks the
// card the hint button marks, U takes back a draw as the undo button does, N draws; Escape is the
// back key.
TEST_F(Keyboard, LettersPressTheTablesButtonsAndEscapeIsTheBackKey) {
    ASSERT_TRUE(session.ok()) << session.error();
    Frames(120);  // past the splash
    const quillory::WiringContext& ctx = session.ctx();
    // H, U and N on home press nothing.
    for (const SDL_Keycode key : {SDLK_h, SDLK_u, SDLK_n}) Press(key);
    EXPECT_TRUE(Shown(ctx.homePopup));
    EXPECT_FALSE(Shown(ctx.gamePopup));
    // A course by keys, to the first hole's table.
    for (const char* name : {"PlayBtn", "Holes9Btn"}) {
        engine::SceneObject* button = Reachable(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(TabTo(button)) << name;
        Press(SDLK_RETURN);
        Frames(10);
    }
    quillory::GameScript* game = quillory::GameScript::Instance;
    ASSERT_TRUE(game);
    for (int i = 0; i < 600 && !(game->CanPressBtns() && Settled()); ++i) {
        // The hole start's house ad, when one is up, is closed by keys too.
        if (engine::SceneObject* close = Reachable("Close")) {
            ASSERT_TRUE(TabTo(close));
            Press(SDLK_RETURN);
        }
        Frame();
    }
    ASSERT_TRUE(game->CanPressBtns() && Settled());
    const quillory::DeckManager& deck = *game->_deckManager;

    // H: the card the hint button would mark (a playable column top, else the stock's top).
    Press(SDLK_h);
    const engine::SceneObject* playable = PlayableColumnTop();
    const quillory::Card* stockTop = deck.CardAt(deck.dealerDeckArray.front());
    ASSERT_TRUE(game->glowImg);
    EXPECT_EQ(game->glowImg.get(), playable ? playable : stockTop->object());

    // N draws; U takes the draw back, as the undo button does; a second U finds nothing to undo.
    const size_t stock = deck.dealerDeckArray.size();
    Press(SDLK_n);
    Frames(30);
    ASSERT_EQ(deck.dealerDeckArray.size(), stock - 1);
    Press(SDLK_u);
    Frames(30);
    EXPECT_EQ(deck.dealerDeckArray.size(), stock);
    EXPECT_TRUE(game->undoData.empty());
    Press(SDLK_u);
    Frames(30);
    EXPECT_EQ(deck.dealerDeckArray.size(), stock) << "the opening card is never undone";

    // Escape is the back key: at the table it asks before leaving the course.
    Press(SDLK_ESCAPE);
    Frames(30);
    EXPECT_TRUE(Shown(ctx.quitPopup));
}

}  // namespace
