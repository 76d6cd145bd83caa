/*
 * Plays the part of an online game service on one machine: it signs in a local profile, keeps
 * scores through a LeaderboardStore, and draws a leaderboard screen and a sign-in toast into the
 * attached scene. Queries run against the store at once, but results reach callers through
 * Deliver, which posts them to the scene if there is one. AttachScene drops the references to the
 * old scene's widgets and builds new ones, while sign-in state, chosen tab and toast end time live
 * in this object and carry over. Widget references are tested before use, so the calls also work
 * with no scene attached.
 */
#include "services/LocalGameServices.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include "services/LocalLeaderboardQuery.h"
#include "services/ServiceTicker.h"
#include "services/ServiceUi.h"

namespace services {

namespace {
// Counted in bytes, not characters.
constexpr size_t kMaxNameLength = 32;

std::string CleanName(std::string name) {
    // A name is shown on screen and stored: keep it printable and short.
    std::string out;
    for (const unsigned char c : name)
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > kMaxNameLength) {
        // If the cut would fall inside a character, it moves back to that character's first byte.
        // With a two-byte character at bytes 31 and 32, the cut goes from 32 to 31 and the whole
        // character is dropped.
        size_t cut = kMaxNameLength;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
        out.resize(cut);
    }
    return out;
}

constexpr const char* kDailyTab = "Daily";

// The text serves both as a tab's label and as the end of the subtitle.
const char* ScopeName(platform::TimeScope s) {
    switch (s) {
        case platform::TimeScope::Today: return "Today";
        case platform::TimeScope::Week: return "This week";
        case platform::TimeScope::AllTime: break;
    }
    return "All time";
}
}  // namespace

// Asks the user database first and the environment second. The name found points into the local
// buffer, so it has to be copied into the returned string before the function ends.
std::string LocalGameServices::OsUserName() {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
        return found->pw_name;
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

LocalGameServices::LocalGameServices(sqlite3* db, const platform::AppSettings& settings,
                                     const platform::Application& clock, platform::DebugLog& log)
    : _clock(clock),
      _log(log),
      courseLeaderboardId_(settings.courseLeaderboardId),
      dailyLeaderboardId_(settings.dailyLeaderboardId),
      signInSucceeds_(settings.signInSucceeds) {
    // An in-memory database lasts only as long as its connection, so ownDb_ stays open for the
    // life of this object.
    if (!db && sqlite3_open(":memory:", &ownDb_) == SQLITE_OK) db = ownDb_;
    store_ = std::make_unique<LeaderboardStore>(db, log);
    // The name is tried from the settings, then from the system, then a fixed word. Each candidate
    // is cleaned before the empty test, so a setting of only spaces counts as no name.
    playerName_ = CleanName(settings.playerName);
    if (playerName_.empty()) playerName_ = CleanName(OsUserName());
    if (playerName_.empty()) playerName_ = "Player";
    // The id is made from the name, so changing the player name in the settings makes a different
    // player, and scores stored under the old name no longer count as their own.
    playerId_ = "local:" + playerName_;
}

// The store goes first because it uses the connection. Only a connection opened here is closed;
// one passed in belongs to the caller.
LocalGameServices::~LocalGameServices() {
    store_.reset();
    if (ownDb_) sqlite3_close(ownDb_);
}

// With no scene the function runs right here, so a caller's callback can fire before the call that
// took it has returned. Callers must be ready for both timings.
void LocalGameServices::Deliver(std::function<void()> fn) {
    if (scene_)
        scene_->Post(std::move(fn));
    else
        fn();
}

void LocalGameServices::InitializeInstance(const platform::ClientConfiguration&) {}

// The signed-in state changes inside the delivered function, not at the call. With a scene
// attached, code that needs the outcome should wait for the callback rather than ask
// IsAuthenticated straight afterwards.
void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    Deliver([this, done = std::move(done)] {
        authenticated_ = signInSucceeds_;
        if (authenticated_)
            ShowToast("Signed in as " + playerName_);
        else
            _log.Log("Local game services: sign-in refused (the settings file says signInSucceeds = false)");
        if (done) done(authenticated_);
    });
}

std::optional<platform::LocalPlayer> LocalGameServices::LocalUser() const {
    if (!authenticated_) return std::nullopt;
    return platform::LocalPlayer{playerId_, playerName_, true};
}

LeaderboardStore::Result LocalGameServices::RunQuery(const std::string& id, platform::TimeScope timeScope,
                                                     platform::UserScope userScope, int fromRank, int count) {
    return store_->Query(id, timeScope, userScope, fromRank, count, playerId_, _clock.Now());
}

// The scores are read now and handed over later, so a score reported in between is not in the
// list. Signed out, the callback gets an empty list, not an empty optional.
void LocalGameServices::LoadScores(const std::string& leaderboardId,
                                   std::function<void(const std::optional<std::vector<platform::ScoreEntry>>&)> done) {
    std::vector<platform::ScoreEntry> entries;
    if (authenticated_)
        entries = RunQuery(leaderboardId, platform::TimeScope::AllTime, platform::UserScope::Global, -1, -1).entries;
    Deliver([done = std::move(done), entries = std::move(entries)] {
        if (done) done(entries);
    });
}

std::shared_ptr<platform::LeaderboardQuery> LocalGameServices::CreateLeaderboard() {
    return std::make_shared<LocalLeaderboardQuery>(*this);
}

// A signed-out player's score never reaches the store, and the callback gets false. An open
// leaderboard is redrawn before the callback is delivered, so the new score is already on it.
void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    const bool ok = authenticated_ && store_->Report(leaderboardId, playerId_, playerName_, score, _clock.Now());
    if (ok && IsLeaderboardShowing()) RefreshScreen();
    Deliver([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::SetGravityForPopups(platform::PopupGravity gravity) {
    gravity_ = gravity;
    PlaceToast();
}

// The screens.

void LocalGameServices::AttachScene(engine::Scene* scene, engine::SceneObject* servicesLayer) {
    // Timers of the old ticker hold a pointer to this object and would act on the new scene's
    // toast, so they are cancelled before the reference is dropped.
    if (auto* old = ticker_.get()) old->CancelAll();
    ticker_.reset();
    scene_ = scene;
    screen_.reset();
    toast_.reset();
    toastText_.reset();
    ownRow_.reset();
    emptyText_.reset();
    subtitle_.reset();
    // These lists are filled by appending in BuildScreen. Left uncleared, a second scene would put
    // its widgets after the old ones and the row and tab indexes would no longer match.
    rankTexts_.clear();
    nameTexts_.clear();
    scoreTexts_.clear();
    tabImages_.clear();
    if (scene_) BuildScreen(servicesLayer ? servicesLayer : scene_->root());
}

void LocalGameServices::BuildScreen(engine::SceneObject* layer) {
    engine::Scene& s = *scene_;
    engine::UiBuilder b(s);
    engine::SceneObject* root = b.Box(layer, "LocalGameServices", {});
    // The callback takes the ticker it is given as the current one and, if a toast is up, starts
    // its hide timer again. The time left comes from toastUntil_, so a restart does not lengthen
    // the toast.
    ticker_ = engine::RefTo(root->AddComponent<ServiceTicker>([this](ServiceTicker& ticker) {
        ticker_ = engine::RefTo(&ticker);
        if (IsToastShowing()) StartToastTimer(ticker);
    }));

    engine::SceneObject* screen = b.Box(root, "Leaderboard", {{0, 0}, {1280, 720}});
    b.Fill(screen, "", engine::Color::Rgb255(0, 0, 0, 170));  // blocks taps to the game below
    engine::SceneObject* panel = b.Box(screen, "Panel", {{0, 0}, {840, 660}});
    b.Fill(panel, "ui/panel", ui::kPanel)->sliceBorder = 24;
    b.Label(panel, "Title", {{-40, 286}, {640, 56}}, "Leaderboard", ui::Text(36, engine::TextAlign::Left, true));
    subtitle_ = engine::RefTo(b.Label(panel, "Subtitle", {{-40, 244}, {640, 32}}, "",
                                      ui::Text(20, engine::TextAlign::Left, false, ui::kDimText)));
    // The close button below names this operation as "Leaderboard.Close", so the two strings must
    // change together.
    s.operations().Add("Leaderboard", "Close", [this] {
        if (auto* v = screen_.get()) v->SetActive(false);
    });
    b.IconButton(panel, "Close", {{370, 280}, ui::kCloseSize}, "icon/close", ui::Close(), "Leaderboard.Close");

    // The tabs pass their place in this list.
    static const platform::TimeScope scopes[] = {platform::TimeScope::Today, platform::TimeScope::Week,
                                                 platform::TimeScope::AllTime};
    // The fourth tab is the daily course's own leaderboard, today's scores.
    s.operations().AddInt("Leaderboard", "Scope", [this](int i) {
        if (i >= 0 && i < 3) SetScreenScope(scopes[i]);
        if (i == 3) ShowDailyBoard();
    });
    // Tab centres run -285, -95, 95, 285: a width of 180 plus a gap of 10, balanced around the
    // panel's middle.
    float x = -285;
    for (int i = 0; i < 4; ++i) {
        const char* name = i < 3 ? ScopeName(scopes[i]) : kDailyTab;
        engine::SceneObject* tab = b.TextButton(panel, name, {{x, 184}, {180, 64}}, name, ui::Button(),
                                                "Leaderboard.Scope(" + std::to_string(i) + ")");
        tabImages_.push_back(engine::RefTo(tab->GetComponent<engine::Image>()));
        x += 190;
    }

    const engine::TextStyle header = ui::Text(20, engine::TextAlign::Left, true, ui::kDimText);
    b.Label(panel, "RankHeader", {{-320, 128}, {120, 32}}, "Rank", header);
    b.Label(panel, "PlayerHeader", {{-40, 128}, {400, 32}}, "Player", header);
    b.Label(panel, "ScoreHeader", {{300, 128}, {160, 32}}, "Score",
            ui::Text(20, engine::TextAlign::Right, true, ui::kDimText));
    for (int i = 0; i < kScreenRows; ++i) {
        // Rows go down in steps of 40, from 88 for the first to -192 for the eighth, which leaves
        // room above the divider at -236. A higher kScreenRows would run into it.
        const float y = 88 - 40.0f * i;
        engine::SceneObject* row = b.Box(panel, "Row" + std::to_string(i), {{0, y}, {780, 38}});
        // The three lists grow together, so one index means the same row in each; RefreshScreen
        // and LeaderboardRows depend on that.
        rankTexts_.push_back(
            engine::RefTo(b.Label(row, "Rank", {{-320, 0}, {120, 34}}, "", ui::Text(22, engine::TextAlign::Left))));
        nameTexts_.push_back(
            engine::RefTo(b.Label(row, "Player", {{-40, 0}, {400, 34}}, "", ui::Text(22, engine::TextAlign::Left))));
        scoreTexts_.push_back(engine::RefTo(
            b.Label(row, "Score", {{300, 0}, {160, 34}}, "", ui::Text(22, engine::TextAlign::Right, true))));
    }
    emptyText_ = engine::RefTo(b.Label(panel, "Empty", {{0, 20}, {760, 40}},
                                       "No scores yet: finish a course while signed in to set one.",
                                       ui::Text(22, engine::TextAlign::Center, false, ui::kDimText)));
    engine::SceneObject* line = b.Box(panel, "Divider", {{0, -236}, {780, 2}});
    b.Fill(line, "", ui::kDimText, false);
    ownRow_ = engine::RefTo(
        b.Label(panel, "You", {{0, -276}, {780, 44}}, "", ui::Text(24, engine::TextAlign::Center, true, ui::kAccent)));
    // Built hidden; ShowLeaderboardUI fills it before turning it on.
    screen->SetActive(false);
    screen_ = engine::RefTo(screen);

    // Narrow enough to leave the corner buttons of the top row uncovered; it takes no taps.
    engine::SceneObject* toast = b.Box(root, "SignInToast", {{0, 300}, {440, 56}});
    b.Fill(toast, "ui/pill", engine::Color::Rgb255(20, 20, 20, 220), false);
    toastText_ =
        engine::RefTo(b.Label(toast, "Text", {{0, 0}, {400, 46}}, "", ui::Text(24, engine::TextAlign::Center, true)));
    toast->SetActive(false);
    toast_ = engine::RefTo(toast);
    b.Bind(root);
}

// Each opening starts again at the all-time course board, whatever tab was last used. The rows are
// refreshed before the screen is activated, so old contents do not show.
void LocalGameServices::ShowLeaderboardUI() {
    if (!authenticated_) {
        _log.Log("Local game services: the leaderboard needs a signed-in player");
        return;
    }
    engine::SceneObject* screen = screen_.get();
    if (!screen) return;
    screenScope_ = platform::TimeScope::AllTime;
    screenDaily_ = false;
    RefreshScreen();
    screen->SetAsLastSibling();
    if (engine::SceneObject* parent = screen->parent()) parent->SetAsLastSibling();
    screen->SetActive(true);
}

// The return value says whether the key was used up: false leaves it to the caller. The showing
// test also proves that screen_ can be dereferenced.
bool LocalGameServices::HandleBack() {
    if (!IsLeaderboardShowing()) return false;
    screen_->SetActive(false);
    return true;
}

bool LocalGameServices::IsLeaderboardShowing() const {
    const auto* v = screen_.get();
    return v && v->activeInHierarchy();
}

void LocalGameServices::SetScreenScope(platform::TimeScope scope) {
    screenScope_ = scope;
    screenDaily_ = false;
    RefreshScreen();
}

void LocalGameServices::ShowDailyBoard() {
    // The scope has to be set as well as the flag, since RefreshScreen passes it to the query: it
    // is what limits the daily board to today.
    screenScope_ = platform::TimeScope::Today;
    screenDaily_ = true;
    RefreshScreen();
}

// Reads the store afresh and rewrites the whole screen from the scope and the daily flag. Code
// that changes either one must call this for the change to be seen.
void LocalGameServices::RefreshScreen() {
    const LeaderboardStore::Result r = RunQuery(screenDaily_ ? dailyLeaderboardId_ : courseLeaderboardId_, screenScope_,
                                                platform::UserScope::Global, 1, kScreenRows);
    if (auto* t = subtitle_.get())
        t->text = screenDaily_ ? std::string("Today's daily course, lower is better")
                               : std::string("Best course score, lower is better - ") + ScopeName(screenScope_);
    // Goes over the row widgets, not the entries, so rows left over from a longer list are
    // blanked. With three entries, rows 3 to 7 get empty text.
    for (size_t i = 0; i < rankTexts_.size(); ++i) {
        const bool has = i < r.entries.size();
        // Compared by id, since the name is only for display.
        const bool mine = has && r.entries[i].userId == playerId_;
        if (auto* t = rankTexts_[i].get()) {
            t->text = has ? std::to_string(r.entries[i].rank) : "";
            t->color = mine ? ui::kAccent : ui::kText;
        }
        if (auto* t = nameTexts_[i].get()) {
            t->text = has ? r.entries[i].userName : "";
            t->color = mine ? ui::kAccent : ui::kText;
        }
        if (auto* t = scoreTexts_[i].get()) {
            t->text = has ? r.entries[i].formattedValue : "";
            t->color = mine ? ui::kAccent : ui::kText;
        }
    }
    if (auto* t = emptyText_.get()) t->object()->SetActive(r.entries.empty());
    // The player's own entry comes separately from the listed rows, so a player ranked 12th still
    // sees "You: #12" under a list that ends at 8.
    if (auto* t = ownRow_.get())
        t->text = r.local ? "You: #" + std::to_string(r.local->rank) + "  " + r.local->userName + "  " +
                                r.local->formattedValue
                          : "You (" + playerName_ + ") have no score here yet";
    const platform::TimeScope scopes[] = {platform::TimeScope::Today, platform::TimeScope::Week,
                                          platform::TimeScope::AllTime};
    for (size_t i = 0; i < tabImages_.size() && i < 4; ++i)
        if (auto* img = tabImages_[i].get()) {
            // The daily board also uses the Today scope, so without the flag test both tabs would
            // light up. Index 3 is handled first because scopes has only three elements.
            const bool selected = i == 3 ? screenDaily_ : !screenDaily_ && scopes[i] == screenScope_;
            img->sprite = selected ? "ui/button_primary" : "ui/button";
            img->color = selected ? engine::Color{} : ui::kButton;
        }
}

// An empty rank text marks an unused row, which is skipped. The player's own line is added even
// when it says there is no score yet.
std::vector<std::string> LocalGameServices::LeaderboardRows() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < rankTexts_.size(); ++i) {
        const auto* r = rankTexts_[i].get();
        const auto* n = nameTexts_[i].get();
        const auto* sc = scoreTexts_[i].get();
        if (r && n && sc && !r->text.empty()) out.push_back(r->text + "|" + n->text + "|" + sc->text);
    }
    if (const auto* own = ownRow_.get()) out.push_back(own->text);
    return out;
}

void LocalGameServices::ShowToast(const std::string& text) {
    if (auto* t = toastText_.get()) t->text = text;
    PlaceToast();
    if (auto* toast = toast_.get()) {
        toast->SetAsLastSibling();
        toast->SetActive(true);
    }
    // Set before the timer starts, because StartToastTimer works out the delay from it. A toast
    // shown at scene time 10 ends at 12.5.
    toastUntil_ = (scene_ ? scene_->time() : 0) + kToastSeconds;
    if (auto* ticker = ticker_.get()) StartToastTimer(*ticker);
}

void LocalGameServices::StartToastTimer(ServiceTicker& ticker) {
    // The delay is the time left, not the full length: started again at 11 for a toast ending at
    // 12.5, it waits 1.5 seconds.
    ticker.After("HideSignInToast", toastUntil_ - (scene_ ? scene_->time() : 0), [this] {
        if (auto* toast = toast_.get()) toast->SetActive(false);
    });
}

// Called when the gravity changes and again before each toast, so a toast built for a new scene
// also gets the chosen edge.
void LocalGameServices::PlaceToast() {
    if (auto* toast = toast_.get()) toast->localPosition.y = gravity_ == platform::PopupGravity::Top ? 300.0f : -300.0f;
}

bool LocalGameServices::IsToastShowing() const {
    const auto* t = toast_.get();
    return t && t->activeSelf();
}

}  // namespace services
