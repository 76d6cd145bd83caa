#include "game/GameScript.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ads/AdManagerScript.h"
#include "ads/AnalyticsEvents.h"
#include "cards/Card.h"
#include "cards/ImageHolder.h"
#include "cards/PlaceHolderManagerScript.h"
#include "cards/SoundManagerScript.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/CreateCardsScript.h"
#include "game/DeckManager.h"
#include "game/RandomnessScript.h"
#include "game/Statistics.h"
#include "game/StoredKeys.h"
#include "game/UndoDataScript.h"
#include "leaderboard/GPGSScript.h"
#include "platform/Services.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

GameScript* GameScript::Instance = nullptr;

namespace {
constexpr int kDealtToColumns = 35;
constexpr float kColumnStep = 65.0f;
constexpr const char* kHoleLabel = "Hole";
constexpr const char* kDailyHoleLabel = "Daily hole";
constexpr const char* kReplayHoleLabel = "Replay of hole";
constexpr const char* kCourseMovesLabel = "Course moves";
constexpr const char* kCourseTimeLabel = "Course time";
constexpr const char* kReplayMovesLabel = "Replay moves";
constexpr const char* kReplayTimeLabel = "Replay time";
}  // namespace

GameScript::GameScript() = default;
GameScript::~GameScript() = default;

// ---- Lifecycle ----------------------------------------------------------------------------

void GameScript::Awake() {
    if (Instance && Instance != this && !Instance->IsDestroyed()) {
        scene()->Destroy(object());
        return;
    }
    Instance = this;
}

void GameScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameScript::OnEnable() {
    if (Instance != this) return;  // a second controller that is destroying itself
    // Showing the panel goes on with a hole left in play; a RestartGame on the shown panel deals.
    resumeOnShow_ = true;
    RestartGame();
    resumeOnShow_ = false;
}

void GameScript::Update(float) {
    const engine::InputState& input = scene()->input();
    if (input.hasBackKey && input.backKeyDown && canPressBtns && !isPopupActive)
        StartRoutine("BackAndroidPopup", BackAndroidPopup());
}

void GameScript::RestartGame() {
    // On a hidden game panel no deal could run (routines start only on active objects), and the
    // old hole's table would be left in play half cleared. Showing the panel starts the hole.
    if (!IsActiveAndEnabled()) return;
    platform::Preferences& prefs = *Services().prefs;
    // A stored count the game could not have written reads as the default: a course of 9 holes,
    // none played.
    const int32_t currHoles = keys::CurrHoles.ReadChecked(prefs);
    const int32_t totalHoles = keys::TotalHoles.ReadChecked(prefs);
    if (_placeHolderManager) _placeHolderManager->EmptyDigitsLayer();

    engine::SceneObject* holder = object()->GetChild(0);
    engine::SceneObject* background = holder ? holder->GetChild(0) : nullptr;
    if (engine::Image* img = background ? background->GetComponent<engine::Image>() : nullptr) {
        const int32_t theme = keys::ThemeSelected.ReadChecked(prefs);
        // A theme with no background of its own shows background 0.
        if (theme >= 0 && static_cast<size_t>(theme) < bg.size())
            img->sprite = bg[static_cast<size_t>(theme)];
        else if (!bg.empty())
            img->sprite = bg[0];
    }

    // A stored hole count at or beyond the course length ends the course.
    if (currHoles >= totalHoles)
        EndGame();
    else
        NormalGame();
}

void GameScript::NormalGame() {
    if (!IsActiveAndEnabled()) return;  // as RestartGame
    platform::Preferences& prefs = *Services().prefs;
    // A course chosen but not begun has no hole in play, whatever record is left.
    if (keys::IsNewGame.Read(prefs) == 1) {
        keys::IsNewGame.Write(prefs, 0);
        resumeOnShow_ = false;
    }
    const int32_t currHoles = keys::CurrHoles.ReadChecked(prefs);
    replayHole_ = false;
    replayedHole_ = -1;
    replayScore_.reset();
    const bool daily = keys::LastMode.Read(prefs) == 2;
    // Each hole of a daily course is dealt from the date the course began and the hole's number.
    if (daily) RandomnessScript::StoreDailySeed(prefs, currHoles);
    if (holesLabelTxt) holesLabelTxt->text = daily ? kDailyHoleLabel : kHoleLabel;
    if (movesLabelTxt) movesLabelTxt->text = kCourseMovesLabel;
    if (timeLabelTxt) timeLabelTxt->text = kCourseTimeLabel;
    if (holesTxt) holesTxt->text = std::to_string(currHoles + 1);
    // A stored value the game could not have written shows as absent and counts from the default:
    // the move counter reads "--" as 0, the clock starts at 0.
    if (movesTxt) movesTxt->text = NumberText(keys::CurrMoves.ReadValid(prefs));
    if (scoreTxt) scoreTxt->text = NumberText(keys::CurrScore.ReadValid(prefs));
    const int32_t currTime = keys::CurrTime.ReadChecked(prefs);
    if (timeTxt) timeTxt->text = std::to_string(currTime);
    totalTime = currTime;
    if (_adManager) _adManager->ShowAd();
    // A hole of this course left in play (a quit, a crash, a kill) goes on where it was.
    if (resumeOnShow_) {
        std::string why;
        if (const std::optional<SavedHole> saved = LoadSavedHole(prefs, why)) {
            ResumeSavedHole(*saved);
            return;
        }
        if (!why.empty()) SetAsideUnusableSavedHole(prefs, *Services().log);
    }
    EntryPoint();
    LogEvent(AnalyticsEvents::kGameStart);
}

void GameScript::ReplayHole() {
    if (!IsActiveAndEnabled()) return;  // as RestartGame
    platform::Preferences& prefs = *Services().prefs;
    // The hole just played is the one before the course's next hole.
    const int32_t hole = keys::CurrHoles.ReadChecked(prefs) - 1;
    if (hole < 0) return;
    {
        platform::WriteGroup request(prefs);
        // The deal takes the seed of the deal before it: the seed counter steps back once, and a
        // daily hole's seed is its date's and number's again.
        keys::IsReplay.Write(prefs, 1);
        if (keys::LastMode.Read(prefs) == 2) RandomnessScript::StoreDailySeed(prefs, hole);
    }
    replayHole_ = true;
    replayedHole_ = hole;
    replayScore_.reset();
    if (holesLabelTxt) holesLabelTxt->text = kReplayHoleLabel;
    if (movesLabelTxt) movesLabelTxt->text = kReplayMovesLabel;
    if (timeLabelTxt) timeLabelTxt->text = kReplayTimeLabel;
    if (holesTxt) holesTxt->text = std::to_string(hole + 1);
    // The replay counts its own moves and time, from nothing; the course's stay as stored.
    if (movesTxt) movesTxt->text = "0";
    totalTime = 0;
    EntryPoint();
}

void GameScript::EndGame() {
    SetWinningData();
    if (_overlay) _overlay->ShowEndPanel();
    LogEvent(AnalyticsEvents::kGameEnd);
}

void GameScript::EntryPoint() {
    if (!IsActiveAndEnabled()) return;  // as RestartGame
    ResetLocalData();
    // The last hole's table goes now, not a frame later in InitGame: from here the hole counts as
    // in play, and the cards its end had counted away would lie in no pile meanwhile.
    CleanOldCards();
    undoData.clear();
    SetUndoAlpha(0.5f);
    StartRoutine("InitGame", InitGame());
}

void GameScript::ResetLocalData() {
    StopAllRoutines();
    clockRoutine_ = {};
    isGameCompleted = false;
    isGamePaused = false;
    canPressBtns = false;
    isClockRunning = false;
    isPopupActive = false;
    ShowHoleBanner(nullptr);  // its routine was stopped above
    SetTime(totalTime);
}

engine::Routine GameScript::InitGame() {
    co_await engine::WaitSeconds(0);
    CleanOldCards();
    co_await engine::WaitSeconds(0.05);
    if (_cardsManager) {
        // The seed taken and the hole as it will be laid out go together: a kill during the deal
        // brings this deal back, not the next one.
        platform::WriteGroup deal(*Services().prefs);
        _cardsManager->CreateCards();
        if (!replayHole_ && _deckManager && _deckManager->cardsList.size() == static_cast<size_t>(SavedHole::kCards)) {
            SavedHole dealt = CaptureHole();
            dealt.LayOutDeal();
            Services().prefs->SetRecord(platform::Preferences::Record::SavedHole, EncodeSavedHole(dealt));
        }
    }
    co_await engine::WaitSeconds(0.05);
    StartRoutine("DistributeCards", DistributeCards());
}

void GameScript::RestartBtnListener(int i) {
    if (_overlay) _overlay->HideAllPanels();
    isPopupActive = false;
    if (i == 2) {
        if (_soundManager) _soundManager->PlayClickSound();
        platform::Preferences& prefs = *Services().prefs;
        prefs.BeginGroup();  // a restart is stored whole or not at all
        keys::CurrHoles.Write(prefs, 0);
        keys::CurrMoves.Write(prefs, 0);
        keys::CurrScore.Write(prefs, 0);
        keys::CurrTime.Write(prefs, 0);
        keys::IsNewGame.Write(prefs, 1);
        for (const StoredKey& hole : keys::kHoleScores) hole.Write(prefs, keys::kUnplayedHole);
        prefs.SetRecord(platform::Preferences::Record::SavedHole, std::string());
        stats::CourseStarted(prefs);
        prefs.EndGroup();
        RestartGame();
    } else if (i == 1) {
        if (_soundManager) _soundManager->PlayClickSound();
        ResumeTimer();
    }
}

void GameScript::BottomBtnFn(int i) {
    if (isPopupActive || !canPressBtns) return;
    if (_soundManager) _soundManager->PlayClickSound();
    switch (i) {
        case 0:
            isPopupActive = true;
            isGamePaused = true;
            StartRoutine("DisplayRestart", DisplayRestart());
            break;
        case 1:
            isPopupActive = true;
            isGamePaused = true;
            if (_overlay) _overlay->ShowSettingPanel();
            break;
        case 2:
            ShowHint();
            LogEvent(AnalyticsEvents::kHintRequested);
            break;
        case 3:
            isPopupActive = true;
            isGamePaused = true;
            StartRoutine("DisplayQuit", DisplayQuit());
            break;
        default: break;
    }
}

engine::Routine GameScript::DisplayRestart() {
    co_await engine::WaitSeconds(0.01);
    if (_overlay) _overlay->ShowRestartPanel();
}

engine::Routine GameScript::DisplayQuit() {
    co_await engine::WaitSeconds(0.01);
    if (_overlay) _overlay->ShowQuitPanel();
}

engine::Routine GameScript::BackAndroidPopup() {
    co_await engine::WaitSeconds(0.2);
    BottomBtnFn(3);
}

engine::Routine GameScript::PopupEnum() {
    co_await engine::WaitSeconds(0.2);
    isPopupActive = false;
}

void GameScript::OpenLb() {
    if (_soundManager) _soundManager->PlayClickSound();
    if (_gpgs) _gpgs->ShowLeaderboard();
}

// ---- Deal ---------------------------------------------------------------------------------

void GameScript::CleanOldCards() {
    if (_deckManager && !_deckManager->cardsList.empty()) _deckManager->CleanOldCards();
    canPressBtns = false;  // no table to press until the next deal is laid out
}

engine::Routine GameScript::DistributeCards() {
    int column = 0;
    Cards_Distributed = -1;
    if (_soundManager) _soundManager->PlayDistribute();
    if (!_deckManager) co_return;
    DeckManager& deck = *_deckManager;
    for (int n = 0; n < kDealtToColumns; ++n) {
        ++Cards_Distributed;
        Card* card = deck.CardAt(Cards_Distributed);
        if (card && static_cast<size_t>(column) < deck.tableauDeckArray.size()) {
            engine::SceneObject* obj = card->object();
            card->ownerDeckIndex = column;
            obj->SetAsLastSibling();
            auto& pile = deck.tableauDeckArray[static_cast<size_t>(column)];
            engine::Vec3 to = _placeHolderManager ? _placeHolderManager->ColumnAnchor(column) : engine::Vec3{};
            to.y -= kColumnStep * static_cast<float>(pile.size());
            MoveCard(obj, to, 0.3);
            pile.push_back(Cards_Distributed);
            if (!deck.dealerDeckArray.empty()) deck.dealerDeckArray.erase(deck.dealerDeckArray.begin());
        }
        co_await engine::WaitSeconds(0.01);
        column = column == 6 ? 0 : column + 1;
        if (Cards_Distributed == kDealtToColumns - 1) {
            co_await engine::WaitSeconds(0.1);
            deck.AlignDealer();
            isGameCompleted = false;
            isGamePaused = false;
            canPressBtns = true;
            StartRoutine("ShowLastcard", ShowLastcard(0.5f, true));
        }
    }
}

engine::Routine GameScript::ShowLastcard(float wait, bool openFirstFree) {
    co_await engine::WaitSeconds(wait);
    if (_deckManager)
        for (int c = 0; c < DeckManager::kColumns; ++c) _deckManager->RevealLastCardInDeck(c);
    if (openFirstFree) DeckToOpen(0);
}

engine::Routine GameScript::DoLateFlip(engine::Ref<engine::SceneObject> card) {
    if (_soundManager) _soundManager->StopDistribute();
    co_await engine::WaitSeconds(0.15);
    engine::SceneObject* obj = card.get();
    Card* c = obj ? obj->GetComponent<Card>() : nullptr;
    // A draw undone within the wait has put the card back on the stock, which stays face down.
    if (c && !c->frontVisible && !(_deckManager && _deckManager->InStock(c->sequence))) c->Flip(obj);
}

void GameScript::MoveCard(engine::SceneObject* card, engine::Vec3 to, double duration) {
    scene()->tweens().Kill(card);
    scene()->tweens().MoveTo(card, to, duration);
}

Card* GameScript::CardAt(int index) const { return _deckManager ? _deckManager->CardAt(index) : nullptr; }

// ---- Moves --------------------------------------------------------------------------------

bool GameScript::CheckPossibilityOfRemoval(int i) const {
    const Card* candidate = CardAt(i);
    const Card* waste = _deckManager ? CardAt(_deckManager->WasteTop()) : nullptr;
    return candidate && waste && CanPlayOn(candidate->cardValue, waste->cardValue);
}

void GameScript::MakeValidMove(int val) {
    // The caller has taken the card out of its column. A card still in a pile would end up in
    // two, and after the end of the hole the table is no longer played.
    if (isGameCompleted || !_deckManager || _deckManager->InAnyPile(val)) return;
    StopBlink();
    Card* card = CardAt(val);
    if (!card) return;
    platform::WriteGroup move(*Services().prefs);  // the counter and the table as it now stands
    engine::SceneObject* obj = card->object();
    obj->SetAsLastSibling();
    MoveCard(obj, _placeHolderManager ? _placeHolderManager->WasteAnchor() : engine::Vec3{}, 0.3);
    _deckManager->usedDeckArray.push_back(val);
    _deckManager->ShadeWastePile();
    StartRoutine("ShowLastcard", ShowLastcard(0.1f, false));
    SetMoveData(1);
    CheckGameover();
    SaveHole();
}

void GameScript::DeckToOpen(int i) {
    // Only a laid-out hole in play is drawn from: the deal takes its cards from the stock's front
    // itself, and a draw after the end of the hole would decide the hole a second time.
    if (isGameCompleted || !canPressBtns) return;
    if (!_deckManager || _deckManager->dealerDeckArray.empty()) return;
    DeckManager& deck = *_deckManager;
    StopBlink();
    platform::WriteGroup move(*Services().prefs);  // the counter and the table as it now stands
    const int index = deck.dealerDeckArray.front();
    if (Card* card = CardAt(index)) {
        engine::SceneObject* obj = card->object();
        obj->SetAsLastSibling();
        StartRoutine("DoLateFlip", DoLateFlip(obj->ref()));
        MoveCard(obj, _placeHolderManager ? _placeHolderManager->WasteAnchor() : engine::Vec3{}, 0.3);
    }
    deck.usedDeckArray.push_back(index);
    deck.ShadeWastePile();
    deck.dealerDeckArray.erase(deck.dealerDeckArray.begin());
    deck.AlignDealer();
    if (i == 0) {
        // The opening card can never be undone: a player's draw made while the deal was still
        // turning the tops lies beneath it now, so its record goes too.
        undoData.clear();
        SetUndoAlpha(0.5f);
        UpdateMove();
    } else if (i == 1) {
        SetMoveData(0);
        CheckGameover();
    }
    SaveHole();
}

// ---- End of hole --------------------------------------------------------------------------

void GameScript::CheckGameover() {
    // A hole is decided once, and only after its deal: a half-dealt table is not a lost one.
    if (!_deckManager || isGameCompleted || !canPressBtns) return;
    const DeckManager& deck = *_deckManager;
    bool allEmpty = true;
    for (const auto& column : deck.tableauDeckArray)
        if (!column.empty()) allEmpty = false;
    const char* status = nullptr;
    if (allEmpty) {
        status = "win";
    } else if (deck.dealerDeckArray.empty()) {
        // The waste card is looked up once for the whole scan.
        const Card* waste = deck.CardAt(deck.WasteTop());
        bool playable = false;
        if (waste)
            for (const auto& column : deck.tableauDeckArray) {
                if (column.empty()) continue;
                const Card* top = deck.CardAt(column.back());
                if (top && CanPlayOn(top->cardValue, waste->cardValue)) {
                    playable = true;
                    break;
                }
            }
        if (!playable) status = "lost";
    }
    if (!status) return;
    isGameCompleted = true;
    StartRoutine("PerformGameCompleted", PerformGameCompleted(status));
}

engine::Routine GameScript::PerformGameCompleted(std::string status) {
    ShowHoleBanner(status == "win" ? kHoleClearedText : kNoMoreMovesText);
    co_await engine::WaitSeconds(1);
    ShowHoleBanner(nullptr);
    if (status == "win") {
        UpdateData("win");
        StartRoutine("ShowScoreForWin", ShowScoreForWin());
        co_await engine::WaitSeconds(2.5);
    } else if (status == "lost") {
        UpdateData("lost");
        for (int c = 0; c < DeckManager::kColumns; ++c) StartRoutine("ShowScoreForLost", ShowScoreForLost(c));
        co_await engine::WaitSeconds(3);
    } else {
        co_return;
    }
    if (_overlay) _overlay->ShowHolePanel();
}

void GameScript::ShowHoleBanner(const char* text) {
    if (!holeBanner) return;
    if (text)
        if (auto* t = holeBanner->GetComponentInChildren<engine::Text>()) t->text = text;
    holeBanner->SetActive(text != nullptr);
}

int32_t GameScript::GetScore(const std::string& s) const {
    if (!_deckManager) return 0;
    if (s == "win") return -static_cast<int32_t>(_deckManager->dealerDeckArray.size());
    if (s == "lost") {
        int32_t left = 0;
        for (const auto& column : _deckManager->tableauDeckArray) left += static_cast<int32_t>(column.size());
        return left;
    }
    return 0;
}

void GameScript::UpdateData(const std::string& s) {
    platform::Preferences& prefs = *Services().prefs;
    const int32_t score = GetScore(s);
    if (replayHole_) {
        replayScore_ = score;  // shown on the scorecard, stored nowhere
        return;
    }
    platform::WriteGroup holeEnd(prefs);  // the hole's score and the course's counters go together
    stats::CountHole(prefs, s == "win");
    const int32_t hole = keys::CurrHoles.ReadChecked(prefs);
    if (const StoredKey* key = keys::HoleScore(hole)) key->Write(prefs, score);
    keys::CurrHoles.Write(prefs, hole + 1);
    // A course score the game could not have written is not carried on, and the sum stays one a
    // course can have.
    const int32_t courseScore = static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(keys::CurrScore.ReadChecked(prefs)) + score, keys::CurrScore.min, keys::CurrScore.max));
    keys::CurrScore.Write(prefs, courseScore);
    if (scoreTxt) scoreTxt->text = std::to_string(courseScore);
    int32_t moves = 0;
    if (movesTxt) {
        const std::string& t = movesTxt->text;
        std::from_chars(t.data(), t.data() + t.size(), moves);
    }
    keys::CurrMoves.Write(prefs, moves);
    keys::CurrTime.Write(prefs, totalTime);
    prefs.SetRecord(platform::Preferences::Record::SavedHole, std::string());  // the hole is counted
}

engine::Routine GameScript::ShowScoreForWin() {
    co_await engine::WaitSeconds(0.2);
    // The stock cards lie kStockStep apart, closer than a "-1" is wide, and about nine texts are
    // up at once: every other one rises from a second row, so each stays clear of its neighbours.
    for (int k = 0; _deckManager && !_deckManager->dealerDeckArray.empty(); ++k) {
        Card* card = CardAt(_deckManager->dealerDeckArray.front());
        engine::Ref<engine::SceneObject> obj = card ? card->object()->ref() : engine::Ref<engine::SceneObject>();
        co_await scene()->tweens().ScaleTo(obj.get(), 1.5f, 0.1);
        if (obj) {
            scene()->tweens().ScaleTo(obj.get(), 0.0001f, 0.1);
            StartRoutine("ShowFlyingScore", ShowFlyingScore(obj, "-1", k % 2 == 0 ? 0.0f : kSecondRowLift));
        }
        if (!_deckManager->dealerDeckArray.empty())
            _deckManager->dealerDeckArray.erase(_deckManager->dealerDeckArray.begin());
        co_await engine::WaitSeconds(0.01);
    }
}

engine::Routine GameScript::ShowScoreForLost(int i) {
    co_await engine::WaitSeconds(0.2);
    if (!_deckManager || i < 0 || static_cast<size_t>(i) >= _deckManager->tableauDeckArray.size()) co_return;
    const size_t c = static_cast<size_t>(i);
    while (!_deckManager->tableauDeckArray[c].empty()) {
        Card* card = CardAt(_deckManager->tableauDeckArray[c].back());
        engine::Ref<engine::SceneObject> obj = card ? card->object()->ref() : engine::Ref<engine::SceneObject>();
        co_await scene()->tweens().ScaleTo(obj.get(), 1.5f, 0.1);
        if (obj) {
            scene()->tweens().ScaleTo(obj.get(), 0.0001f, 0.1);
            StartRoutine("ShowFlyingScore", ShowFlyingScore(obj, "+1", 0));
        }
        if (!_deckManager->tableauDeckArray[c].empty()) _deckManager->tableauDeckArray[c].pop_back();
        co_await engine::WaitSeconds(0.2);
    }
}

engine::Routine GameScript::ShowFlyingScore(engine::Ref<engine::SceneObject> card, std::string s, float lift) {
    co_await engine::WaitSeconds(0.1);
    engine::SceneObject* layer = _placeHolderManager ? _placeHolderManager->digitsLayer : nullptr;
    engine::SceneObject* txt = scene()->Instantiate("FloatingTxt", layer);
    if (!txt) co_return;
    if (auto* text = txt->GetComponentInChildren<engine::Text>()) text->text = s;
    engine::Vec3 at = card ? card->localPosition : engine::Vec3{};
    at.y += lift;
    txt->localPosition = at;
    engine::Ref<engine::SceneObject> keep = txt->ref();
    co_await scene()->tweens().MoveY(txt, at.y + 30, 1);
    if (keep) scene()->Destroy(keep.get());
}

void GameScript::SetWinningData() {
    platform::Preferences& prefs = *Services().prefs;
    platform::WriteGroup bests(prefs);
    courseSetBest = false;
    // Each course value is compared with its best as stored, where a best the game could not have
    // written counts as none; a course value the game could not have written sets no best.
    const auto beats = [&prefs](const StoredKey& course, const StoredKey& best) -> std::optional<int32_t> {
        const std::optional<int32_t> value = course.ReadValid(prefs);
        if (!value) return std::nullopt;
        const std::optional<int32_t> stored = best.ReadValid(prefs);
        if (stored && *value >= *stored) return std::nullopt;
        best.Write(prefs, *value);
        return value;
    };
    courseSetLengthBest = false;
    const bool daily = keys::LastMode.Read(prefs) == 2;
    if (const std::optional<int32_t> score = keys::CurrScore.ReadValid(prefs)) {
        const int holes = keys::TotalHoles.ReadChecked(prefs);
        const std::optional<int32_t> lengthBest = stats::BestCourse(prefs, holes);
        stats::CountCourse(prefs, holes, daily, *score);
        // The end panel measures a course against the best of its own length.
        courseSetLengthBest =
            !daily && (!lengthBest || *score < *lengthBest) && stats::BestCourse(prefs, holes) == *score;
    }
    if (daily) {
        // A daily course has a best and a leaderboard of its own; the bests of the courses
        // chosen by length stay as they are.
        const std::optional<int32_t> score = keys::CurrScore.ReadValid(prefs);
        if (!score || !keys::DailyHighScore.Holds(*score)) return;
        courseSetBest = beats(keys::CurrScore, keys::DailyHighScore).has_value();
        if (_gpgs) _gpgs->SendDailyScoreToLeaderBoard(*score);
        return;
    }
    courseSetBest = beats(keys::CurrScore, keys::HighScore).has_value();
    if (courseSetBest && _gpgs) _gpgs->SendScoreToLeaderBoard();
    beats(keys::CurrMoves, keys::MinMoves);
    beats(keys::CurrTime, keys::bTime);
}

// ---- Undo ---------------------------------------------------------------------------------

void GameScript::SetUndoAlpha(float alpha) {
    if (!undoBtn) return;
    if (engine::Image* img = undoBtn->GetComponent<engine::Image>()) img->color.a = alpha;
    // Every picture is drawn with its own alpha, so the button's glyph dims with it or the
    // dimmed button would look the same as the lit one.
    for (int i = 0; i < undoBtn->childCount(); ++i)
        if (engine::Image* img = undoBtn->GetChild(i)->GetComponent<engine::Image>()) img->color.a = alpha;
}

void GameScript::SetMoveData(int i) {
    undoData.clear();
    if (i == 0) undoData.push_back(std::make_unique<UndoDataScript>(0));
    SetUndoAlpha(undoData.empty() ? 0.5f : 1.0f);
    UpdateMove();
}

void GameScript::UndoFn() {
    if (undoData.empty()) return;
    platform::WriteGroup move(*Services().prefs);  // an undo counts as a move
    std::unique_ptr<UndoDataScript> last = std::move(undoData.back());
    undoData.pop_back();
    UndoPlacement(*last);
    if (_soundManager) _soundManager->PlayClickSound();
    if (undoData.empty()) SetUndoAlpha(0.5f);
    SaveHole();
    LogEvent(AnalyticsEvents::kUndoAction);
}

void GameScript::UndoPlacement(const UndoDataScript& lastData) {
    if (lastData.lastVal != 0 || !_deckManager) return;
    UpdateMove();
    DeckManager& deck = *_deckManager;
    if (deck.usedDeckArray.empty()) return;
    const int top = deck.usedDeckArray.back();
    deck.usedDeckArray.pop_back();
    deck.ShadeWastePile(top);
    deck.dealerDeckArray.insert(deck.dealerDeckArray.begin(), top);
    deck.AlignDealer();
}

// ---- Hints --------------------------------------------------------------------------------

engine::Image* GameScript::GlowLayerOf(engine::SceneObject* card) const {
    Card* c = card ? card->GetComponent<Card>() : nullptr;
    return c && c->_imageHolder ? c->_imageHolder->glowImage : nullptr;
}

void GameScript::ShowHint() {
    if (!_deckManager) return;
    for (const auto& column : _deckManager->tableauDeckArray)
        if (!column.empty() && CheckPossibilityOfRemoval(column.back())) {
            MarkHints(column.back());
            return;
        }
    if (!_deckManager->dealerDeckArray.empty()) MarkHints(-100);
}

void GameScript::MarkHints(int val) {
    if (val == -100)
        val = (_deckManager && !_deckManager->dealerDeckArray.empty()) ? _deckManager->dealerDeckArray.front() : -1;
    Card* card = CardAt(val);
    if (!card) return;
    glowImg = card->object()->ref();
    hintMarked_ = true;
    bool listed = false;
    for (const auto& hinted : hintedCards_) listed = listed || hinted.get() == card->object();
    if (!listed) hintedCards_.push_back(glowImg);
    if (card->_imageHolder) card->_imageHolder->ShowGlow();
    StartRoutine("Blink", Blink(glowImg));
}

// Each blink fades the card it was started for: a later hint on another card leaves it to end.
engine::Routine GameScript::Blink(engine::Ref<engine::SceneObject> card) {
    co_await engine::WaitSeconds(0.5);
    if (engine::Image* glow = GlowLayerOf(card.get())) scene()->tweens().FadeTo(glow, 0, 2);
    co_await engine::WaitSeconds(1.5);
    if (engine::Image* glow = GlowLayerOf(card.get())) {
        scene()->tweens().Kill(glow);
        glow->color.a = 1;
        scene()->tweens().FadeTo(glow, 0, 2);
    }
}

void GameScript::StopBlink() {
    if (!hintMarked_) return;
    StopRoutines("Blink");
    // A marked card may have been destroyed by a later deal: then there is no glow to put out.
    for (const auto& card : hintedCards_)
        if (engine::Image* glow = GlowLayerOf(card.get())) {
            scene()->tweens().Complete(glow);
            glow->color.a = 0;
        }
    hintedCards_.clear();
}

void GameScript::ResetAll() {
    if (!_deckManager) return;
    for (const auto& ref : _deckManager->cardsList)
        if (Card* card = ref.get()) {
            if (card->_imageHolder) card->_imageHolder->HideGlow();
            card->canMove = false;
        }
}

// ---- Clock and moves ----------------------------------------------------------------------

std::string GameScript::FormatTime(int32_t t) {
    if (t < 0) t = 0;
    const int32_t minutes = t / 60, seconds = t % 60;
    std::string out = minutes <= 9 ? "0" + std::to_string(minutes) : std::to_string(minutes);
    out += ':';
    out += seconds <= 9 ? "0" + std::to_string(seconds) : std::to_string(seconds);
    return out;
}

void GameScript::SetTime(int32_t t) {
    if (timeTxt) timeTxt->text = FormatTime(t);
}

engine::Routine GameScript::UpdateTime() {
    if (isClockRunning) co_return;
    while (!isGameCompleted && !isGamePaused) {
        isClockRunning = true;
        co_await engine::WaitSeconds(1);
        // The clock stops at its last second.
        totalTime =
            static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(totalTime) + 1, 0, keys::kMaxSeconds));
        if (!replayHole_) keys::CurrTime.Write(*Services().prefs, totalTime);
        SetTime(totalTime);
    }
}

void GameScript::ResumeTimer() {
    isClockRunning = false;
    isGamePaused = false;
    StartRoutine("PopupEnum", PopupEnum());
    // A loop paused and resumed within the same second is still waiting: let it go on rather
    // than start a second one beside it, which would count two seconds per second.
    if (scene()->routines().IsRunning(clockRoutine_)) {
        isClockRunning = true;
        return;
    }
    clockRoutine_ = StartRoutine("UpdateTime", UpdateTime());
}

void GameScript::UpdateMove() {
    int32_t moves = 0;
    if (movesTxt) {
        const std::string& t = movesTxt->text;
        std::from_chars(t.data(), t.data() + t.size(), moves);
    }
    // The counter stops at its last move.
    moves = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(moves) + 1, 0, keys::kMaxMoves));
    if (movesTxt) movesTxt->text = std::to_string(moves);
    if (!replayHole_) keys::CurrMoves.Write(*Services().prefs, moves);
    if (moves >= 2) {
        const engine::RoutineId id = StartRoutine("UpdateTime", UpdateTime());
        if (scene()->routines().IsRunning(id)) clockRoutine_ = id;
    }
}

void GameScript::LogEvent(const char* name) { Services().analytics->LogEvent(name); }

int32_t GameScript::MovesShown() const {
    int32_t moves = 0;
    if (movesTxt) {
        const std::string& t = movesTxt->text;
        std::from_chars(t.data(), t.data() + t.size(), moves);
    }
    return moves;
}

// ---- Exact resume -------------------------------------------------------------------------

SavedHole GameScript::CaptureHole() const {
    platform::Preferences& prefs = *Services().prefs;
    SavedHole h;
    const DeckManager& deck = *_deckManager;
    h.seed = deck.dealSeed;
    h.mode = deck.dealMode;
    h.composition = deck.dealComposition;
    h.courseHoles = keys::TotalHoles.ReadChecked(prefs);
    h.hole = keys::CurrHoles.ReadChecked(prefs);
    for (int i = 0; i < SavedHole::kCards; ++i) {
        const Card* card = deck.CardAt(i);
        h.deck.push_back(card ? card->imageSeq : -1);
    }
    h.stock = deck.dealerDeckArray;
    h.waste = deck.usedDeckArray;
    for (size_t c = 0; c < h.columns.size() && c < deck.tableauDeckArray.size(); ++c)
        h.columns[c] = deck.tableauDeckArray[c];
    h.moves = MovesShown();
    h.clock = totalTime;
    h.undoDraw = !undoData.empty();
    return h;
}

void GameScript::SaveHole() {
    // A replay is practice: quitting it leaves the course at its next hole.
    if (replayHole_ || !_deckManager || _deckManager->cardsList.size() != static_cast<size_t>(SavedHole::kCards))
        return;
    Services().prefs->SetRecord(platform::Preferences::Record::SavedHole, EncodeSavedHole(CaptureHole()));
}

void GameScript::ResumeSavedHole(const SavedHole& saved) {
    ResetLocalData();
    CleanOldCards();
    undoData.clear();
    SetUndoAlpha(0.5f);
    StartRoutine("ResumeHole", ResumeHole(saved));
}

// Like the deal, one frame after the panel shows, when the table's anchors are in place; but the
// cards go straight to their places and the history is not played again.
engine::Routine GameScript::ResumeHole(SavedHole saved) {
    co_await engine::WaitSeconds(0);
    CleanOldCards();
    if (!_cardsManager || !_deckManager) co_return;
    _cardsManager->CreateCards(saved.deck);
    if (_deckManager->cardsList.size() != static_cast<size_t>(SavedHole::kCards)) co_return;
    _deckManager->dealSeed = saved.seed;
    _deckManager->dealMode = saved.mode;
    _deckManager->dealComposition = saved.composition;
    LayOutSavedHole(saved);

    platform::Preferences& prefs = *Services().prefs;
    Cards_Distributed = kDealtToColumns - 1;
    if (movesTxt) movesTxt->text = std::to_string(saved.moves);
    // The clock went on after the last move and was stored each second since.
    totalTime = std::max(saved.clock, keys::CurrTime.ReadChecked(prefs));
    SetTime(totalTime);
    if (saved.undoDraw) undoData.push_back(std::make_unique<UndoDataScript>(0));
    SetUndoAlpha(undoData.empty() ? 0.5f : 1.0f);
    isGameCompleted = false;
    isGamePaused = false;
    canPressBtns = true;
    if (saved.waste.empty()) {
        DeckToOpen(0);  // stopped during the deal: the opening draw was never made
        co_return;
    }
    // A hole that had ended before its result was stored ends now, and stores it.
    CheckGameover();
    if (!isGameCompleted && saved.moves >= 2) clockRoutine_ = StartRoutine("UpdateTime", UpdateTime());
}

void GameScript::LayOutSavedHole(const SavedHole& saved) {
    DeckManager& deck = *_deckManager;
    deck.dealerDeckArray = saved.stock;
    deck.usedDeckArray = saved.waste;
    deck.tableauDeckArray.assign(saved.columns.begin(), saved.columns.end());
    const std::string faces = saved.Faces();
    const auto place = [&](int index, engine::Vec3 to, int owner, bool canMove) -> engine::SceneObject* {
        Card* card = CardAt(index);
        if (!card) return nullptr;
        engine::SceneObject* obj = card->object();
        scene()->tweens().Kill(obj);
        obj->localPosition = to;
        card->ownerDeckIndex = owner;
        card->canMove = canMove;
        card->frontVisible = faces[static_cast<size_t>(index)] == '1';
        card->SetFaces();
        card->SetBacks();
        return obj;
    };
    for (int c = 0; c < SavedHole::kColumns; ++c) {
        const auto& column = saved.columns[static_cast<size_t>(c)];
        for (size_t k = 0; k < column.size(); ++k) {
            engine::Vec3 to = _placeHolderManager ? _placeHolderManager->ColumnAnchor(c) : engine::Vec3{};
            to.y -= kColumnStep * static_cast<float>(k);
            if (engine::SceneObject* obj = place(column[k], to, c, k + 1 == column.size())) obj->SetAsLastSibling();
        }
    }
    const engine::Vec3 waste = _placeHolderManager ? _placeHolderManager->WasteAnchor() : engine::Vec3{};
    for (const int index : saved.waste) {
        const int origin = SavedHole::Origin(index);
        // A card played from a column stays movable, as the column's top it was; a drawn one never was.
        if (engine::SceneObject* obj = place(index, waste, origin, origin != SavedHole::kFromStock))
            obj->SetAsLastSibling();
    }
    // As in play, only the pile's top cards cast a shadow.
    deck.ShadeWastePile();
    const engine::Vec3 stock = _placeHolderManager ? _placeHolderManager->StockAnchor() : engine::Vec3{};
    for (size_t k = 0; k < saved.stock.size(); ++k) {
        engine::Vec3 to = stock;
        to.x -= DeckManager::kStockStep * static_cast<float>(k);
        if (engine::SceneObject* obj = place(saved.stock[k], to, SavedHole::kFromStock, false))
            obj->SetAsFirstSibling();
    }
}

}  // namespace quillory
