// The game panel: the table and its anchors, the header, the bottom bar, the restart popup, the
// card and floating-text templates, the card art, the sound players, the aspect detector and the
// panel switcher.
//
// Layout of the game panel in reference units (1280 x 720, origin at the centre, y up):
//   header band      y 280 .. 360   four stat boxes, the leaderboard button at the right
//   columns          y 270 .. -130  seven columns 140 apart (x -420 .. 420); five cards 65 apart
//   stock row        y -180 .. -320 the stock fan of 16 (x -300 .. 170) and the waste pile (x 250)
//   bottom bar       the same row:  restart and settings at the left, undo, hint and quit at the right
// Every button is 80 x 80. The table groups (anchors, cards, floating texts) share one origin, so
// an anchor's local position is also a card's local position.
#include "ads/AdManagerScript.h"
#include "cards/AlignmentManagerScript.h"
#include "cards/Card.h"
#include "cards/CardImageManager.h"
#include "cards/CardTouchHandler.h"
#include "cards/ImageHolder.h"
#include "cards/PlaceHolderManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "cards/SizeDetectorScript.h"
#include "cards/SoundManagerScript.h"
#include "content/GameContent.h"
#include "engine/Ui.h"
#include "engine/UiBuilder.h"
#include "game/CreateCardsScript.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/ParScript.h"
#include "game/RandomnessScript.h"
#include "leaderboard/GPGSScript.h"
#include "platform/wiring/PanelTables.h"
#include "platform/wiring/SceneWiring.h"
#include "platform/wiring/WiringStyle.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

namespace {

constexpr engine::Vec2 kCardSize{100, 140};
constexpr engine::Vec2 kGlowSize{124, 164};
constexpr engine::Vec2 kButtonSize{80, 80};
constexpr float kColumnX0 = -420, kColumnDx = 140, kColumnTopY = 200;
constexpr float kStockX = 120, kWasteX = 250, kStockRowY = -250;
constexpr float kHeaderY = 320;

const engine::Color kLabel = engine::Color::Rgb255(200, 222, 205);
// Neutral dark tones, so the header and the buttons sit as well on the red table as on the green.
const engine::Color kBand = engine::Color::Rgb255(0, 0, 0, 105);
const engine::Color kSlot = engine::Color::Rgb255(255, 255, 255, 28);
// Opaque, so the lit undo button (alpha 1) looks like its neighbours and only the dimmed one differs.
const engine::Color kButton = engine::Color::Rgb255(22, 30, 27);
const engine::Color kGlow = engine::Color::Rgb255(255, 204, 0);
const engine::Color kFloating = engine::Color::Rgb255(255, 226, 90);
const engine::Color kBannerFill = engine::Color::Rgb255(0, 0, 0, 150);

// A round 80 x 80 button with a white glyph.
engine::SceneObject* IconButton(engine::UiBuilder& b, engine::SceneObject* parent, const std::string& name,
                                engine::Vec2 centre, const char* icon, const std::string& binding) {
    engine::ButtonStyle round = style::RoundButton(kButton);
    round.glyphSide = 44;
    return b.IconButton(parent, name, {centre, kButtonSize}, std::string("icon/") + icon, round, binding);
}

void RegisterCardTemplate(engine::Scene& scene) {
    scene.RegisterTemplate("card", [](engine::Scene& s) {
        engine::UiBuilder b(s);
        engine::SceneObject* card = s.CreateObject("card");
        card->size = kCardSize;
        // Drawn in this order: the glow as a halo behind the card, the shadow, the base, the side.
        engine::Image* glow = b.Picture(card, "Glow", {{0, 0}, kGlowSize}, "card/glow", kGlow);
        engine::Image* shadow =
            b.Picture(card, "Shadow", {{3, -5}, kCardSize}, "card/shadow", engine::Color::Rgb255(0, 0, 0, 110));
        engine::Image* base = b.Picture(card, "Base", {{0, 0}, kCardSize}, "card/base");
        engine::Image* side = b.Picture(card, "Override", {{0, 0}, kCardSize}, "");
        auto* holder = card->AddComponent<ImageHolder>();
        holder->shadow = shadow;
        holder->baseImage = base;
        holder->overrideImage = side;
        holder->glowImage = glow;
        glow->color.a = 0;  // hidden before its Start too
        auto* c = card->AddComponent<Card>();
        c->_imageHolder = holder;
        card->AddComponent<CardTouchHandler>();
        return card;
    });
}

void RegisterFloatingTextTemplate(engine::Scene& scene) {
    scene.RegisterTemplate("FloatingTxt", [](engine::Scene& s) {
        engine::SceneObject* o = s.CreateObject("FloatingTxt");
        o->size = {90, 48};
        auto* t = o->AddComponent<engine::Text>();
        t->fontSize = 36;
        t->bold = true;
        t->color = kFloating;
        return o;
    });
}

void FillCardArt(CardImageManager& art) {
    std::vector<std::string>* sets[] = {&art.FaceImages_SDCH_1, &art.FaceImages_SDCH_2, &art.FaceImages_SDCH_3,
                                        &art.FaceImages_SDCH_4};
    static_assert(content::kFaceSetCount == 4, "CardImageManager holds four face sets");
    for (int set = 0; set < content::kFaceSetCount; ++set)
        for (int d = 0; d < content::kFacesPerSet; ++d) sets[set]->push_back(content::FaceSprite(set, d));
    for (int b = 0; b < content::kBackCount; ++b) art.cardBacks.push_back(content::BackSprite(b));
    // Blocks of thirteen in deck-value order: clubs, spades, diamonds, hearts.
    art.clubIndex = 0 - 1;
    art.spadeIndex = 13 - 1;
    art.diamondIndex = 26 - 1;
    art.heartIndex = 39 - 1;
}

void StatBox(engine::UiBuilder& b, engine::SceneObject* header, const char* name, const char* label, float x,
             engine::Text*& value) {
    engine::SceneObject* box = b.Box(header, name, {{x, 0}, {180, 72}});
    b.Label(box, "Label", {{0, 20}, {170, 26}}, label, style::Ink(18, false, kLabel));
    value = b.Label(box, "Value", {{0, -10}, {170, 40}}, "0", style::Ink(32, true, style::kLight));
}

void RegisterGameOperations(engine::Operations& ops, GameScript* g) {
    auto add = [&](const char* name, auto fn) { ops.Add("GameScript", name, g, fn); };
    add("RestartGame", &GameScript::RestartGame);
    add("NormalGame", &GameScript::NormalGame);
    add("EndGame", &GameScript::EndGame);
    add("EntryPoint", &GameScript::EntryPoint);
    add("ResetLocalData", &GameScript::ResetLocalData);
    add("RestartBtnListener", &GameScript::RestartBtnListener);
    add("BottomBtnFn", &GameScript::BottomBtnFn);
    add("OpenLb", &GameScript::OpenLb);
    add("CleanOldCards", &GameScript::CleanOldCards);
    add("MakeValidMove", &GameScript::MakeValidMove);
    add("DeckToOpen", &GameScript::DeckToOpen);
    add("CheckGameover", &GameScript::CheckGameover);
    add("SetWinningData", &GameScript::SetWinningData);
    add("SetMoveData", &GameScript::SetMoveData);
    add("UndoFn", &GameScript::UndoFn);
    add("ShowHint", &GameScript::ShowHint);
    add("MarkHints", &GameScript::MarkHints);
    add("StopBlink", &GameScript::StopBlink);
    add("ResetAll", &GameScript::ResetAll);
    ops.AddInt("GameScript", "SetTime", [r = engine::RefTo(g)](int t) {
        if (GameScript* game = r.get()) game->SetTime(t);
    });
    add("ResumeTimer", &GameScript::ResumeTimer);
    add("UpdateMove", &GameScript::UpdateMove);
}

void RegisterOverviewOperations(engine::Operations& ops, OverviewHandleScript* o) {
    auto add = [&](const char* name, auto fn) { ops.Add("OverviewHandleScript", name, o, fn); };
    add("HideAllPanels", &OverviewHandleScript::HideAllPanels);
    add("ShowHolePanel", &OverviewHandleScript::ShowHolePanel);
    add("ShowEndPanel", &OverviewHandleScript::ShowEndPanel);
    add("ShowQuitPanel", &OverviewHandleScript::ShowQuitPanel);
    add("ShowRestartPanel", &OverviewHandleScript::ShowRestartPanel);
    add("ShowGameSelectionPanel", &OverviewHandleScript::ShowGameSelectionPanel);
    add("ShowGamePanel", &OverviewHandleScript::ShowGamePanel);
    add("ShowHomePanel", &OverviewHandleScript::ShowHomePanel);
    add("ShowSettingPanel", &OverviewHandleScript::ShowSettingPanel);
    add("ShowHelpPanel", &OverviewHandleScript::ShowHelpPanel);
    add("ShowThemePanel", &OverviewHandleScript::ShowThemePanel);
}

void RegisterSoundOperations(engine::Operations& ops, SoundManagerScript* s) {
    auto add = [&](const char* name, auto fn) { ops.Add("SoundManagerScript", name, s, fn); };
    add("PlayClickSound", &SoundManagerScript::PlayClickSound);
    add("PlayCardReveal", &SoundManagerScript::PlayCardReveal);
    add("PlayCardSwapping", &SoundManagerScript::PlayCardSwapping);
    add("PlayDistribute", &SoundManagerScript::PlayDistribute);
    add("StopDistribute", &SoundManagerScript::StopDistribute);
    add("HandleBgMusic", &SoundManagerScript::HandleBgMusic);
    add("ShowMsg", &SoundManagerScript::ShowMsg);
}

SoundManagerScript* BuildSound(WiringContext& ctx, engine::SceneObject* managers) {
    auto* sound = ctx.scene->CreateObject("SoundManager", managers)->AddComponent<SoundManagerScript>();
    platform::AudioDevice* audio = ctx.services ? ctx.services->audio : nullptr;
    if (audio) {
        sound->BgMusicSource = audio->CreatePlayer("BgMusicSource");
        sound->SoundSource = audio->CreatePlayer("SoundSource");
        sound->SoundSourceReveal = audio->CreatePlayer("SoundSourceReveal");
        sound->SoundSourceDist = audio->CreatePlayer("SoundSourceDist");
        if (sound->BgMusicSource) sound->BgMusicSource->SetLoop(true);
    }
    sound->ClickSFX = "click";
    sound->BgSFX = "music";
    sound->DistSFX = "deal";
    sound->RevealSFX = "card";
    return sound;
}

}  // namespace

void BuildGame(WiringContext& ctx) {
    engine::Scene& scene = *ctx.scene;
    engine::UiBuilder b(scene);
    engine::SceneObject* managers = ctx.managers ? ctx.managers : scene.root();
    engine::SceneObject* base = ctx.baseLayer ? ctx.baseLayer : scene.root();

    // Game panel; the controller sits on it, so showing the panel starts the next hole.
    engine::SceneObject* panel = b.Box(base, "Game", {{0, 0}, style::kScreen});
    ctx.gamePopup = panel;

    // Table: its first child is the background, which the controller re-themes at every hole.
    engine::SceneObject* table = b.Box(panel, "Table", {{0, 0}, style::kScreen});
    // Larger than the reference, so screens wider or taller than 16:9 show no bare edge.
    b.Picture(table, "Background", {{0, 0}, style::kCover}, content::BackgroundSprite(0));

    engine::SceneObject* top = b.Box(table, "TopPlaceGrp", {});
    for (int c = 0; c < DeckManager::kColumns; ++c)
        b.Picture(top, "Column" + std::to_string(c),
                  {{kColumnX0 + kColumnDx * static_cast<float>(c), kColumnTopY}, kCardSize}, "", kSlot);
    engine::SceneObject* bottom = b.Box(table, "BottomPlaceGrp", {});
    b.Picture(bottom, "Stock", {{kStockX, kStockRowY}, kCardSize}, "", kSlot);
    b.Picture(bottom, "Waste", {{kWasteX, kStockRowY}, kCardSize}, "", kSlot);
    engine::SceneObject* cards = b.Box(table, "MainCardsParent", {});
    engine::SceneObject* dealer = b.Box(table, "DealerDeck", {{kStockX, kStockRowY}, {0, 0}});
    engine::SceneObject* digits = b.Box(table, "DigitsLayer", {});
    // Between the columns and the stock row, over the cards.
    engine::SceneObject* banner = b.Box(table, "HoleBanner", {{0, -40}, {460, 92}});
    b.Fill(banner, "ui/pill", kBannerFill, false);
    b.Write(banner, "", style::Ink(40, true, kFloating));
    banner->SetActive(false);

    // Header.
    engine::SceneObject* header = b.Box(panel, "Header", {{0, kHeaderY}, {1280, 80}});
    // The band runs past the reference edges and up to the screen's top, so a screen wider or
    // taller than 16:9 shows no loose ends of it.
    b.Picture(header, "Band", {{0, 200}, {2560, 480}}, "", kBand);
    auto* game = panel->AddComponent<GameScript>();
    game->holeBanner = banner;
    // The moves and the clock run over the whole course, not the hole, and the labels say so.
    StatBox(b, header, "Hole", "Hole", -480, game->holesTxt);
    // A daily course and a replay say so in these labels.
    const auto labelOf = [header](const char* box) {
        return header->FindChild(box)->FindChild("Label")->GetComponent<engine::Text>();
    };
    game->holesLabelTxt = labelOf("Hole");
    StatBox(b, header, "Moves", "Course moves", -280, game->movesTxt);
    StatBox(b, header, "Score", "Score", -80, game->scoreTxt);
    StatBox(b, header, "Time", "Course time", 120, game->timeTxt);
    game->movesLabelTxt = labelOf("Moves");
    game->timeLabelTxt = labelOf("Time");
    game->timeTxt->text = "00:00";
    // The par box: the hole's par once the solver knows it, and beside it whether the hole can
    // still be won from the table as it stands.
    engine::Text* parValue = nullptr;
    StatBox(b, header, "Par", "Par", 300, parValue);
    parValue->text = "...";
    engine::Text* mark = b.Label(header, "Mark", {{468, 0}, {150, 40}}, "", style::Ink(18, false, kLabel));
    for (int t = 0; t < content::kThemeCount; ++t) game->bg.push_back(content::BackgroundSprite(t));

    // The components of the table.
    auto* placeHolders = scene.CreateObject("PlaceHolderManager", managers)->AddComponent<PlaceHolderManagerScript>();
    placeHolders->topPlaceGrp = top;
    placeHolders->bottomPlaceGrp = bottom;
    placeHolders->mainCardPlaceGrp = cards;
    placeHolders->digitsLayer = digits;

    auto* deck = scene.CreateObject("DeckManager", managers)->AddComponent<DeckManager>();
    deck->MainCardsParent = cards;
    deck->dealerDeck = dealer;
    deck->_placeHolderManager = placeHolders;

    auto* randomness = scene.CreateObject("Randomness", managers)->AddComponent<RandomnessScript>();
    auto* art = scene.CreateObject("CardImageManager", managers)->AddComponent<CardImageManager>();
    FillCardArt(*art);
    art->SetDeckManager(deck);
    auto* create = scene.CreateObject("CreateCards", managers)->AddComponent<CreateCardsScript>();
    create->_randomManager = randomness;
    create->_cardImageManager = art;
    create->_deckManager = deck;

    SoundManagerScript* sound = BuildSound(ctx, managers);

    auto* sizeDetector = scene.CreateObject("SizeDetector", managers)->AddComponent<SizeDetectorScript>();
    sizeDetector->canvas = ctx.canvasComponent;
    sizeDetector->newAspect = 0;  // adapt in the first frame whatever the screen
    // The detector has the scene laid out for the screen's shape whenever it adapts: the aligner
    // keeps the bars on their edges and sizes the table, the popup scaler sizes the windows. The
    // aligner has no home-button group to move (the home screen's buttons lie on the panel
    // itself), so its HomeBtnGroup stays empty and AlignHomeBtns does nothing.
    auto* alignment = scene.CreateObject("AlignmentManager", managers)->AddComponent<AlignmentManagerScript>();
    alignment->mainCardPlaceGrp = cards;
    auto* popups = scene.CreateObject("PopupsManager", managers)->AddComponent<PopupsManagerScript>();
    sizeDetector->_alignment = alignment;
    sizeDetector->_popupsManager = popups;

    auto* overview = scene.CreateObject("OverviewHandle", managers)->AddComponent<OverviewHandleScript>();

    game->_overlay = overview;
    game->_placeHolderManager = placeHolders;
    game->_cardsManager = create;
    game->_soundManager = sound;
    game->_deckManager = deck;

    RegisterCardTemplate(scene);
    RegisterFloatingTextTemplate(scene);

    ctx.game = game;
    ctx.deck = deck;
    // Last of the game's components, so each frame's slice of search comes after the frame's moves.
    auto* par = scene.CreateObject("Par", managers)->AddComponent<ParScript>();
    par->_deckManager = deck;
    par->parTxt = parValue;
    par->markTxt = mark;
    par->parBox = parValue->object()->parent();
    ctx.par = par;
    ctx.createCards = create;
    ctx.randomness = randomness;
    ctx.cardImages = art;
    ctx.placeHolders = placeHolders;
    ctx.sizeDetector = sizeDetector;
    ctx.sound = sound;
    ctx.alignment = alignment;
    ctx.popupsManager = popups;
    ctx.overview = overview;

    // Bound to the buttons of every part once the whole scene is built.
    engine::Operations& ops = scene.operations();
    RegisterGameOperations(ops, game);
    RegisterOverviewOperations(ops, overview);
    RegisterSoundOperations(ops, sound);
    ops.Add("CardImageManager", "SetCardFace", art, &CardImageManager::SetCardFace);
    ops.Add("CardImageManager", "SetCardBack", art, &CardImageManager::SetCardBack);
    ops.Add("PlaceHolderManagerScript", "EmptyDigitsLayer", placeHolders, &PlaceHolderManagerScript::EmptyDigitsLayer);

    ctx.restartPopup = BuildPanel(b, ctx.popupLayer, StaticPanel("RestartPopup"));

    IconButton(b, header, "LeaderboardBtn", {576, 0}, "leaderboard", "GameScript.OpenLb");

    // Bottom bar, in the stock row beside the stock fan and the waste pile.
    engine::SceneObject* bar = b.Box(panel, "BottomBar", {{0, kStockRowY}, {1280, 140}});
    IconButton(b, bar, "RestartBtn", {-576, 0}, "restart", "GameScript.BottomBtnFn(0)");
    IconButton(b, bar, "SettingsBtn", {-472, 0}, "settings", "GameScript.BottomBtnFn(1)");
    engine::SceneObject* undo = IconButton(b, bar, "UndoBtn", {368, 0}, "undo", "GameScript.UndoFn");
    engine::SceneObject* hint = IconButton(b, bar, "HintBtn", {472, 0}, "hint", "GameScript.BottomBtnFn(2)");
    IconButton(b, bar, "QuitBtn", {576, 0}, "quit", "GameScript.BottomBtnFn(3)");
    game->undoBtn = undo;
    undo->GetComponent<engine::Button>()->shortcut = 'u';
    hint->GetComponent<engine::Button>()->shortcut = 'h';
    undo->GetComponent<engine::Image>()->color.a = 0.5f;
    undo->GetChild(0)->GetComponent<engine::Image>()->color.a = 0.5f;  // the glyph dims with it

    // On a screen of another shape the header keeps to the top edge, the bar to the bottom one,
    // and the table takes the room between them when there is more of it. The table needs its
    // seven columns of five cards and the stock row beneath, with a margin at the sides and above
    // the bar's buttons.
    alignment->KeepOnTopEdge(header);
    alignment->KeepOnBottomEdge(bar);
    alignment->GrowFromEnds(bar);
    constexpr float kTableLeft = kColumnX0 - kCardSize.x / 2 - 20;
    constexpr float kTableTop = kColumnTopY + kCardSize.y / 2 + 10;
    constexpr float kTableBottom = kStockRowY - kCardSize.y / 2 - 30;
    alignment->SetTable({top, bottom, cards, dealer, digits}, {0, (kTableTop + kTableBottom) / 2},
                        {-2 * kTableLeft, kTableTop - kTableBottom}, header, bar);

    panel->SetActive(false);
}

void LinkGame(WiringContext& ctx) {
    if (!ctx.game) return;
    ctx.game->_adManager = ctx.adManager;
    ctx.game->_gpgs = ctx.gpgs;
    if (ctx.overview) {
        ctx.overview->gamePopup = engine::RefTo(ctx.gamePopup);
        ctx.overview->restartPopup = engine::RefTo(ctx.restartPopup);
    }
}

}  // namespace quillory
