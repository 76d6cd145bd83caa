#pragma once
// Drives the real game through courses on the headless back end and judges stored progress: whether a
// set of stored values is a state the game can leave behind, and whether a relaunch plays on from it.
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "game/GameScript.h"
#include "game/GreedyPlayer.h"
#include "screens/GameSelectionScript.h"
#include "screens/HomeScript.h"
#include "screens/OverviewHandleScript.h"

namespace progresstest {

using Values = std::map<std::string, int32_t>;

// A count from the environment, for runs longer than CI's.
inline int EnvCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

// Why these stored values are no state the game could have left, or "" when they are one. A course
// is whole: its played holes all have a score in range, the others none, and the course score is
// their sum; a freshly chosen course has nothing played yet.
inline std::string Impossible(const Values& v) {
    auto get = [&](const std::string& key, int32_t fallback) {
        const auto it = v.find(key);
        return it == v.end() ? fallback : it->second;
    };
    const int32_t total = get("TotalHoles", 9);
    if (total != 9 && total != 18) return "TotalHoles " + std::to_string(total);
    const int32_t played = get("CurrHoles", 0);
    if (played < 0 || played > total) return "CurrHoles " + std::to_string(played);
    int64_t sum = 0;
    for (int i = 0; i < total; ++i) {
        const int32_t score = get("ScoreHole" + std::to_string(i), -1000);
        if (i < played && (score < -16 || score > 35))
            return "played hole " + std::to_string(i) + " scores " + std::to_string(score);
        if (i >= played && score != -1000)
            return "unplayed hole " + std::to_string(i) + " scores " + std::to_string(score);
        if (i < played) sum += score;
    }
    if (get("CurrScore", 0) != sum)
        return "CurrScore " + std::to_string(get("CurrScore", 0)) + " but holes sum to " + std::to_string(sum);
    if (get("IsNewGame", 0) == 1 && (played != 0 || get("CurrMoves", 0) != 0 || get("CurrTime", 0) != 0))
        return "a course not yet begun has progress";
    if (get("CurrMoves", 0) < 0 || get("CurrTime", 0) < 0) return "negative moves or time";
    return "";
}

// The prefs table of a store file, read through a connection of its own; "" in `integrity` when the
// file passes SQLite's integrity check.
inline Values ReadStoreFile(const std::string& path, std::string& integrity) {
    Values values;
    sqlite3* db = nullptr;
    integrity = "cannot open";
    if (access(path.c_str(), F_OK) != 0) {
        integrity.clear();  // killed before the store was made: nothing stored is a fresh install
        return values;
    }
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        if (integrity == "ok") integrity.clear();
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return values;
}

// A player working through the screens as a person would, with the greedy player's moves.
class Player {
public:
    explicit Player(headless::HeadlessApp& app) : app_(app), greedy_(app) {}

    void Launch() { app_.platform().Advance(1.6); }

    void ChooseCourse(int holes) {
        app_.ctx().overview->HideAllPanels();
        app_.ctx().overview->ShowHomePanel();
        app_.ctx().home->BtnListener(1);
        if (holes == 18)
            app_.ctx().gameSelection->Set18Holes();
        else
            app_.ctx().gameSelection->Set9Holes();
    }

    bool PlayHole() {
        if (!greedy_.WaitForDeal()) return false;
        greedy_.PlayHole();
        return true;
    }

    // The scorecard's Continue: the next hole of the course.
    void NextHole() {
        app_.ctx().overview->HideAllPanels();
        app_.ctx().game->RestartGame();
    }

    void Restart() { app_.ctx().game->RestartBtnListener(2); }

    // The fixed scenario: two holes, a new course over the unfinished one, a hole, a restart, a hole.
    void Scenario() {
        Launch();
        ChooseCourse(18);
        PlayHole();
        NextHole();
        PlayHole();
        ChooseCourse(9);
        PlayHole();
        Restart();
        PlayHole();
    }

    // After a relaunch: Continue when a course is in progress, else a new course; then one hole.
    // Returns "" when the hole was played on and counted.
    std::string PlayOn() {
        Launch();
        platform::Preferences& prefs = app_.platform().prefs();
        if (app_.ctx().home->IsCourseInProgress()) {
            app_.ctx().home->ContinueBtn();
        } else {
            ChooseCourse(9);
        }
        const int32_t before = prefs.GetInt("CurrHoles", 0);
        if (!PlayHole()) return "no deal after the relaunch";
        if (prefs.GetInt("CurrHoles", 0) != before + 1) return "the hole played after the relaunch was not counted";
        return "";
    }

private:
    headless::HeadlessApp& app_;
    gametest::GreedyPlayer greedy_;
};

}  // namespace progresstest
