/*
 * Records leaderboard scores in SQLite and ranks them, lowest first. The constructor creates the
 * table and marks the store usable; until then Report and Query return at once. Report writes a
 * row stamped with DateText, and Query compares those stamps as text with ScopeStart, so both must
 * keep the same format. Failures go through Fail to the log and come back to the caller as false
 * or as a result that is not ok.
 */
#include "services/LeaderboardStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

namespace services {

namespace {

// Safe to run at every start, since an existing table and index are left alone. The index leads
// with the board and then the time, the two columns Query filters on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
    " leaderboard_id TEXT NOT NULL,"
    " player_id TEXT NOT NULL,"
    " player_name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS leaderboard_scores_board ON leaderboard_scores(leaderboard_id, reported_at);";

// Finalises its statement however the function leaves.
struct Statement {
    // Stays null when preparing fails, and finalising null does nothing.
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// SQLite gives null for a NULL column, which a std::string cannot be built from. The text is
// copied, as SQLite's pointer lasts only until the next step or finalise.
std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

LeaderboardStore::LeaderboardStore(sqlite3* db, platform::DebugLog& log) : db_(db), _log(log) {
    if (!db_) return;
    char* error = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        Fail(std::string("could not create the leaderboard table: ") + (error ? error : "unknown error"));
        // sqlite3_exec allocates the message, so it is released here, after Fail has used it. The
        // store then stays unusable.
        sqlite3_free(error);
        return;
    }
    usable_ = true;
}

// The first failure is logged and later ones are silent, so a broken database does not fill the
// log at every report.
void LeaderboardStore::Fail(const std::string& what) {
    if (failureLogged_) return;
    failureLogged_ = true;
    _log.LogError("Leaderboard: " + what);
}

// Zero padding and the order from year down to second make text order the same as time order, and
// the first ten characters are the day: 2026-12-23 09:05:00. Report and Query depend on both.
std::string LeaderboardStore::DateText(const platform::LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string LeaderboardStore::ScopeStart(platform::TimeScope scope, const platform::LocalDateTime& now) {
    switch (scope) {
        case platform::TimeScope::Today: {
            platform::LocalDateTime midnight = now;
            midnight.hour = midnight.minute = midnight.second = 0;
            return DateText(midnight);
        }
        case platform::TimeScope::Week: {
            // Calendar arithmetic on the local fields alone, free of the machine's time zone.
            std::tm tm{};
            tm.tm_year = now.year - 1900;
            tm.tm_mon = now.month - 1;
            // The day may fall to zero or below, and timegm carries it back: 3 January becomes day
            // -4, which is 27 December of the year before. The time of day is kept.
            tm.tm_mday = now.day - 7;
            tm.tm_hour = now.hour;
            tm.tm_min = now.minute;
            tm.tm_sec = now.second;
            const time_t t = timegm(&tm);
            std::tm out{};
            gmtime_r(&t, &out);
            return DateText({out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec});
        }
        case platform::TimeScope::AllTime: break;
    }
    return "";
}

// Returns true when the score is on record, whether this call added it or an earlier one the same
// day did. A score that differs, or the same one on another day, gets its own row.
bool LeaderboardStore::Report(const std::string& leaderboardId, const std::string& playerId,
                              const std::string& playerName, int64_t score, const platform::LocalDateTime& when) {
    if (!usable_) return false;
    const std::string at = DateText(when);
    // The same score reported again on the same day (at every sign-in) adds no row.
    {
        // The inner block finalises this lookup before the insert is prepared.
        Statement same;
        const char* sql =
            "SELECT 1 FROM leaderboard_scores WHERE leaderboard_id = ?1 AND player_id = ?2 AND score = ?3"
            " AND substr(reported_at, 1, 10) = substr(?4, 1, 10) LIMIT 1";
        if (sqlite3_prepare_v2(db_, sql, -1, &same.s, nullptr) != SQLITE_OK) {
            Fail(sqlite3_errmsg(db_));
            return false;
        }
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not
        // depend on how long the string lives.
        sqlite3_bind_text(same.s, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(same.s, 2, playerId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(same.s, 3, score);
        sqlite3_bind_text(same.s, 4, at.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(same.s) == SQLITE_ROW) return true;
    }
    Statement insert;
    const char* sql =
        "INSERT INTO leaderboard_scores(leaderboard_id, player_id, player_name, score, reported_at)"
        " VALUES(?1, ?2, ?3, ?4, ?5)";
    if (sqlite3_prepare_v2(db_, sql, -1, &insert.s, nullptr) != SQLITE_OK) {
        Fail(sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_bind_text(insert.s, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.s, 2, playerId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.s, 3, playerName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.s, 4, score);
    sqlite3_bind_text(insert.s, 5, at.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert.s) != SQLITE_DONE) {
        Fail(std::string("could not save a score: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// The inner SELECT finds each player's lowest score in the scope; joining it back to the rows
// recovers when that score was made. A player with 70 on Monday and 65 on both Tuesday and
// Wednesday gets one entry, 65, dated Tuesday.
LeaderboardStore::Result LeaderboardStore::Query(const std::string& leaderboardId, platform::TimeScope timeScope,
                                                 platform::UserScope userScope, int fromRank, int count,
                                                 const std::string& localPlayerId, const platform::LocalDateTime& now) {
    Result result;
    if (!usable_) return result;
    // Each player's best in the scope; the report that first reached it dates the entry.
    const char* sql =
        "SELECT s.player_id, s.player_name, s.score, MIN(s.reported_at) FROM leaderboard_scores s"
        " JOIN (SELECT player_id, MIN(score) AS best FROM leaderboard_scores"
        "       WHERE leaderboard_id = ?1 AND reported_at >= ?2 AND (?3 = 0 OR player_id = ?4)"
        "       GROUP BY player_id) b ON b.player_id = s.player_id AND b.best = s.score"
        " WHERE s.leaderboard_id = ?1 AND s.reported_at >= ?2"
        " GROUP BY s.player_id"
        " ORDER BY s.score ASC, MIN(s.reported_at) ASC, s.player_id ASC";
    Statement q;
    if (sqlite3_prepare_v2(db_, sql, -1, &q.s, nullptr) != SQLITE_OK) {
        Fail(sqlite3_errmsg(db_));
        return result;
    }
    const std::string start = ScopeStart(timeScope, now);
    sqlite3_bind_text(q.s, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q.s, 2, start.c_str(), -1, SQLITE_TRANSIENT);
    // A switch inside the SQL: 0 lets every player through, 1 keeps just the rows of the player
    // bound next.
    sqlite3_bind_int(q.s, 3, userScope == platform::UserScope::FriendsOnly ? 1 : 0);
    sqlite3_bind_text(q.s, 4, localPlayerId.c_str(), -1, SQLITE_TRANSIENT);

    const bool ranged = fromRank >= 1 && count >= 1;
    const int first = ranged ? fromRank : 1;
    // Widened before adding so that a large range cannot overflow. Rank 11 with a count of 10 ends
    // at 20.
    const int64_t last = ranged ? static_cast<int64_t>(fromRank) + count - 1 : kDefaultCount;
    int rank = 0;
    int rc;
    // Reads on past the requested range, because the total and the local player's entry may lie
    // beyond it.
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        ++rank;
        platform::ScoreEntry e;
        e.leaderboardId = leaderboardId;
        e.userId = ColumnText(q.s, 0);
        e.userName = ColumnText(q.s, 1);
        e.value = sqlite3_column_int64(q.s, 2);
        e.rank = rank;
        e.formattedValue = std::to_string(e.value);
        e.date = ColumnText(q.s, 3);
        // Copied before the next line may move `e` away.
        if (e.userId == localPlayerId) result.local = e;
        if (rank >= first && rank <= last) result.entries.push_back(std::move(e));
    }
    // A read that breaks off halfway gives an empty result that is not ok, never a shortened list.
    if (rc != SQLITE_DONE) {
        Fail(std::string("could not read scores: ") + sqlite3_errmsg(db_));
        return Result{};
    }
    result.total = rank;
    result.ok = true;
    return result;
}

}  // namespace services
