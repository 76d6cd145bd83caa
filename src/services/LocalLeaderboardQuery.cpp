#include "services/LocalLeaderboardQuery.h"

#include "services/LocalGameServices.h"

namespace services {

void LocalLeaderboardQuery::LoadScores(std::function<void(bool)> done) {
    bool ok = false;
    scores_.clear();
    local_.reset();
    // Signed out, a query loads nothing: the scores belong to a signed-in player's view.
    if (owner_.IsAuthenticated()) {
        LeaderboardStore::Result r = owner_.RunQuery(id, timeScope, userScope, fromRank, count);
        ok = r.ok;
        scores_ = std::move(r.entries);
        local_ = std::move(r.local);
    }
    owner_.Deliver([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

}  // namespace services
