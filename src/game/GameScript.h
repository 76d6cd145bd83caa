#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "game/SavedHole.h"

namespace quillory {

class OverviewHandleScript;
class PlaceHolderManagerScript;
class CreateCardsScript;
class SoundManagerScript;
class DeckManager;
class AdManagerScript;
class GPGSScript;
class UndoDataScript;
class Card;

// The controller of the game screen: the life of a hole and of a course, the deal, the moves,
// the end of a hole and its scoring, undo, hints, the clock and the move counter. Its flags gate
// the input of every other component.
class GameScript : public engine::Component {
public:
    GameScript();
    ~GameScript() override;
    const char* TypeName() const override { return "GameScript"; }

    // Shown over the table from the ending move until the count of the hole's cards begins.
    static constexpr const char* kHoleClearedText = "Hole cleared";
    static constexpr const char* kNoMoreMovesText = "No more moves";
    // The second row of a won hole's "-1" texts, above the first.
    static constexpr float kSecondRowLift = 46.0f;

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Hole and course lifecycle.
    void RestartGame();
    void NormalGame();
    void EndGame();
    void EntryPoint();
    void ResetLocalData();
    void RestartBtnListener(int i);
    void BottomBtnFn(int i);
    void OpenLb();
    // Deals the hole just played again, for practice: the same deal card for card, counted in
    // neither the course, its bests, the statistics nor the leaderboard. Its end shows the
    // scorecard again, whose Continue goes on with the course at its next hole.
    void ReplayHole();
    bool IsReplayHole() const { return replayHole_; }
    // The hole (0-based) a replay deals again, and the score of the replay once it has ended.
    int ReplayedHole() const { return replayedHole_; }
    std::optional<int32_t> ReplayScore() const { return replayScore_; }

    // Deal.
    void CleanOldCards();

    // Exact resume. SaveHole writes the table as it stands (a full deal only) in the open group of
    // the move; NormalGame goes on with a stored hole of the course instead of dealing one.
    void SaveHole();
    SavedHole CaptureHole() const;

    // Moves.
    bool CheckPossibilityOfRemoval(int i) const;
    void MakeValidMove(int val);
    void DeckToOpen(int i);
    // The rank rule on two card values (1 ace .. 13 king, 14 joker): `candidate` may go onto `waste`.
    static bool CanPlayOn(int candidate, int waste) {
        return candidate == waste + 1 || candidate == waste - 1 || candidate == 14 || waste == 14 ||
               (waste == 1 && candidate == 13) || (waste == 13 && candidate == 1);
    }

    // End of hole and scoring.
    void CheckGameover();
    int32_t GetScore(const std::string& s) const;
    void UpdateData(const std::string& s);
    void SetWinningData();

    // Undo.
    void SetMoveData(int i);
    void UndoFn();
    void UndoPlacement(const UndoDataScript& lastData);

    // Hints.
    void ShowHint();
    void MarkHints(int val);
    void StopBlink();
    void ResetAll();

    // Clock and move counter.
    void SetTime(int32_t t);
    void ResumeTimer();
    void UpdateMove();
    // Minutes (at least two digits, uncapped), ":" and two-digit seconds.
    static std::string FormatTime(int32_t t);

    // Read access to the private flags, for the screens, the dump and tests.
    bool CanPressBtns() const { return canPressBtns; }
    bool IsClockRunning() const { return isClockRunning; }

    static GameScript* Instance;

    OverviewHandleScript* _overlay = nullptr;
    PlaceHolderManagerScript* _placeHolderManager = nullptr;
    CreateCardsScript* _cardsManager = nullptr;
    SoundManagerScript* _soundManager = nullptr;
    DeckManager* _deckManager = nullptr;
    AdManagerScript* _adManager = nullptr;
    GPGSScript* _gpgs = nullptr;
    bool isGameCompleted = true;
    bool isGamePaused = true;

private:
    bool canPressBtns = false;
    bool isClockRunning = false;

public:
    engine::Text* holesTxt = nullptr;
    engine::Text* holesLabelTxt = nullptr;  // "Hole", "Daily hole" or "Replay of hole"
    engine::Text* movesLabelTxt = nullptr;  // "Course moves", or "Replay moves" during a replay
    engine::Text* timeLabelTxt = nullptr;   // "Course time", or "Replay time"
    engine::Text* movesTxt = nullptr;
    engine::Text* scoreTxt = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::SceneObject* holeBanner = nullptr;  // "Hole cleared" or "No more moves", in its Text
    int32_t totalTime = 0;
    bool isPopupActive = false;
    bool courseSetBest = false;        // the course that ended last lowered the best course score
    bool courseSetLengthBest = false;  // ... or the best course score of its own length (9 or 18)
    int32_t Cards_Distributed = -1;
    engine::Ref<engine::SceneObject> glowImg;  // empty once its card is destroyed
    std::vector<std::string> bg;               // table background sprite per theme
    engine::SceneObject* undoBtn = nullptr;
    std::vector<std::unique_ptr<UndoDataScript>> undoData;

private:
    // Timed routines, started under these names.
    engine::Routine InitGame();
    engine::Routine ResumeHole(SavedHole saved);
    void ResumeSavedHole(const SavedHole& saved);
    // Puts the cards of a stored hole straight where the moves had put them, faces as settled.
    void LayOutSavedHole(const SavedHole& saved);
    // The move counter as the header shows it ("--" reads as 0).
    int32_t MovesShown() const;
    engine::Routine DistributeCards();
    engine::Routine ShowLastcard(float wait, bool openFirstFree);
    engine::Routine DoLateFlip(engine::Ref<engine::SceneObject> card);
    engine::Routine PerformGameCompleted(std::string status);
    engine::Routine ShowScoreForWin();
    engine::Routine ShowScoreForLost(int i);
    engine::Routine ShowFlyingScore(engine::Ref<engine::SceneObject> card, std::string s, float lift);
    engine::Routine Blink(engine::Ref<engine::SceneObject> card);
    engine::Routine UpdateTime();
    engine::Routine PopupEnum();
    engine::Routine DisplayRestart();
    engine::Routine DisplayQuit();
    engine::Routine BackAndroidPopup();

    Card* CardAt(int index) const;
    engine::Image* GlowLayerOf(engine::SceneObject* card) const;
    void SetUndoAlpha(float alpha);
    void ShowHoleBanner(const char* text);  // nullptr hides it
    // Moves a card; an older move of the same card no longer pulls it back once this one ends.
    void MoveCard(engine::SceneObject* card, engine::Vec3 to, double duration);
    void LogEvent(const char* name);

    bool hintMarked_ = false;  // a card has been marked since the app started
    // Every card marked since the last move: a later hint can mark another card (after an undo)
    // while the first one's blink still runs, and a move must put out both.
    std::vector<engine::Ref<engine::SceneObject>> hintedCards_;
    engine::RoutineId clockRoutine_;  // the clock loop, while one is alive
    bool replayHole_ = false;         // the hole in play is a replay: nothing of it is stored
    int replayedHole_ = -1;
    std::optional<int32_t> replayScore_;
    bool resumeOnShow_ = false;  // the panel is being shown: a stored hole goes on
};

}  // namespace quillory
