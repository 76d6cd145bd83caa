#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "solver/Solver.h"

namespace quillory {

class DeckManager;

// The hole's par (the best score its deal allows) and whether the hole can still be won from the
// table as it stands, found by the solver a slice of positions a frame so that no frame waits for
// it. Both show in the header while the "Par" setting is on.
class ParScript : public engine::Component {
public:
    // About 1.4 ms of search on the development machine, inside the 2 ms a frame may give it.
    static constexpr uint64_t kSliceNodes = 1500;

    const char* TypeName() const override { return "ParScript"; }
    void Update(float dt) override;

    bool ParKnown() const { return parKnown_; }
    int Par() const { return par_; }
    // The proven verdict for the table as it stands; kUnknown while the search runs.
    solver::Verdict StillWinnable() const { return mark_; }
    // Positions searched in the last frame, never more than kSliceNodes.
    uint64_t lastFrameNodes = 0;

    // Header texts: "Par -9" style value, the mark "still winnable" / "can't be won".
    static constexpr const char* kWinnableText = "still winnable";
    static constexpr const char* kLostText = "can't be won";

    DeckManager* _deckManager = nullptr;
    engine::Text* parTxt = nullptr;
    engine::Text* markTxt = nullptr;
    engine::SceneObject* parBox = nullptr;  // the header box, hidden while the setting is off

private:
    void StartDeal();
    // The table as it stands, or false while the deal or the end of the hole moves cards.
    bool TableSettled(solver::Position* out) const;
    void Show();

    // Writes the hole's par once its score is stored and the par is proven, and counts the hole
    // when its score is at or under par.
    void RecordHole();

    const void* deal_ = nullptr;  // the first card object of the deal searched
    int hole_ = -1;               // the hole index of that deal
    bool recorded_ = false;
    std::vector<int> tableSignature_;  // pile sizes the mark was searched for
    std::unique_ptr<solver::Search> parSearch_;
    std::unique_ptr<solver::Search> markSearch_;
    bool parKnown_ = false;
    int par_ = 0;
    solver::Verdict mark_ = solver::Verdict::kUnknown;
};

}  // namespace quillory
