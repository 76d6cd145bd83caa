// The game's sections of the dump: the controller, the table model and every card of the deal.
#include "backends/headless/GameDump.h"

#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "cards/ImageHolder.h"
#include "engine/Ui.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/ParScript.h"

namespace headless {

namespace {
// Emits a vector as an array in x, y, z order; inside an object the caller has to write the key
// first, as DumpCards does.
void WriteVec(JsonWriter& w, const engine::Vec3& v) {
    w.BeginArray();
    w.Value(v.x).Value(v.y).Value(v.z);
    w.EndArray();
}

// Writes the key even when the text object is missing, handing ValueOrNull a null pointer then, so
// the key does not vanish from the dump.
void TextField(JsonWriter& w, const char* key, const engine::Text* text) {
    w.Key(key).ValueOrNull(text ? &text->text : nullptr);
}
}  // namespace

// Gives nullptr at whichever step fails: no deck in the context, or no card under that index.
engine::SceneObject* CardObject(HeadlessApp& app, int index) {
    const quillory::DeckManager* deck = app.ctx().deck;
    quillory::Card* card = deck ? deck->CardAt(index) : nullptr;
    return card ? card->object() : nullptr;
}

void DumpGame(JsonWriter& w, HeadlessApp& app) {
    const quillory::GameScript* g = app.ctx().game;
    w.BeginObject();
    if (g) {
        w.Field("isGameCompleted", g->isGameCompleted);
        w.Field("isGamePaused", g->isGamePaused);
        w.Field("canPressBtns", g->CanPressBtns());
        w.Field("isClockRunning", g->IsClockRunning());
        w.Field("isPopupActive", g->isPopupActive);
        w.Field("totalTime", g->totalTime);
        w.Field("Cards_Distributed", g->Cards_Distributed);
        TextField(w, "holesTxt", g->holesTxt);
        TextField(w, "movesTxt", g->movesTxt);
        TextField(w, "scoreTxt", g->scoreTxt);
        TextField(w, "timeTxt", g->timeTxt);
        w.Field("undoData", static_cast<int64_t>(g->undoData.size()));
        // The undo alpha needs both the button and its Image component; if either is missing the
        // key is still written, with null.
        const engine::Image* undo = g->undoBtn ? g->undoBtn->GetComponent<engine::Image>() : nullptr;
        w.Key("undoAlpha");
        if (undo)
            w.Value(undo->color.a);
        else
            w.Null();
        w.Key("glowImg");
        if (const engine::SceneObject* glow = g->glowImg.get())
            w.Value(glow->name());
        else
            w.Null();
    }
    if (const quillory::ParScript* par = app.ctx().par) {
        // The solver's progress, frame by frame: the par once proven, the mark, the last slice.
        w.Key("par");
        // Par() is read only once ParKnown() holds; until then null keeps an unproven par apart
        // from a number.
        if (par->ParKnown())
            w.Value(par->Par());
        else
            w.Null();
        const solver::Verdict mark = par->StillWinnable();
        w.Key("stillWinnable");
        // Folds the verdict into JSON: unknown becomes null, kYes true and anything else false, so
        // false does not stand for an undecided deal.
        if (mark == solver::Verdict::kUnknown)
            w.Null();
        else
            w.Value(mark == solver::Verdict::kYes);
        w.Field("parFrameNodes", par->lastFrameNodes);
    }
    w.EndObject();
}

void DumpDeck(JsonWriter& w, HeadlessApp& app) {
    const quillory::DeckManager* deck = app.ctx().deck;
    w.BeginObject();
    if (deck) {
        w.Key("dealerDeckArray");
        w.Ints(deck->dealerDeckArray);
        w.Key("usedDeckArray");
        w.Ints(deck->usedDeckArray);
        w.Key("tableauDeckArray").BeginArray();
        // One nested array per column keeps column borders and empty columns visible: columns {3,
        // 7} and {} come out as [[3,7],[]].
        for (const auto& column : deck->tableauDeckArray) w.Ints(column);
        w.EndArray();
    }
    w.EndObject();
}

void DumpCards(JsonWriter& w, HeadlessApp& app) {
    const quillory::DeckManager* deck = app.ctx().deck;
    w.BeginArray();
    if (deck) {
        for (const auto& ref : deck->cardsList) {
            const quillory::Card* c = ref.get();
            // Empty references are skipped without a placeholder, so a place in this array can
            // differ from the place in cardsList: with the second of three entries empty, the
            // third comes out second.
            if (!c) continue;
            const engine::SceneObject* o = c->object();
            w.BeginObject();
            w.Field("CardInformation", c->CardInformation);
            w.Field("sequence", c->sequence);
            w.Field("imageSeq", c->imageSeq);
            w.Field("cardValue", c->cardValue);
            w.Field("cardSuite", c->cardSuite);
            w.Field("ownerDeckIndex", c->ownerDeckIndex);
            w.Field("frontVisible", c->frontVisible);
            w.Field("canMove", c->canMove);
            w.Key("position");
            WriteVec(w, o->localPosition);
            w.Key("scale");
            WriteVec(w, o->localScale);
            const quillory::ImageHolder* holder = c->_imageHolder;
            // A missing holder or image turns into an empty string and 0 alpha, not null, so an
            // alpha of 0 can mean either a transparent image or none.
            const engine::Image* side = holder ? holder->overrideImage : nullptr;
            const engine::Image* glow = holder ? holder->glowImage : nullptr;
            w.Field("picture", side ? side->sprite : std::string());
            w.Field("pictureAlpha", side ? side->color.a : 0.0f);
            w.Field("glowAlpha", glow ? glow->color.a : 0.0f);
            w.EndObject();
        }
    }
    w.EndArray();
}

}  // namespace headless
