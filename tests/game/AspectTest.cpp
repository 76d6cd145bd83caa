// The aspect rule and the two layout helpers.
#include "GameFixture.h"
#include "cards/AlignX.h"
#include "cards/AlignmentManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "cards/SizeDetectorScript.h"

namespace gametest {
namespace {

class AspectTest : public GameTest {};

// Landscape screens longer than 16:9 fit the height; an upright screen always fits its width,
// since fitting a tall one's height would show a third of the table's width.
TEST_F(AspectTest, ScreensOfEveryShape) {
    struct Case {
        float w, h, aspect, weight;
        double ref;
    } cases[] = {
        {1080, 1920, 1.7777778f, 0, 1.78}, {1080, 2340, 2.1666667f, 0, 2.17}, {2340, 1080, 2.1666667f, 1, 2.17},
        {1536, 2048, 1.3333334f, 0, 1.33}, {1088, 2312, 2.125f, 0, 2.12},     {2312, 1088, 2.125f, 1, 2.12},
        {1920, 1080, 1.7777778f, 0, 1.78}, {1024, 768, 1.3333334f, 0, 1.33},
    };
    for (const Case& c : cases) {
        P().SetScreenSize(c.w, c.h);
        P().StepFrame();
        const quillory::SizeDetectorScript& s = *A().ctx().sizeDetector;
        EXPECT_FLOAT_EQ(s.AspectRatio(), c.aspect) << c.w << "x" << c.h;
        EXPECT_EQ(s.newAspect, c.aspect);
        EXPECT_EQ(A().ctx().canvasComponent->matchWidthOrHeight, c.weight) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.GetRefSize(), c.ref) << c.w << "x" << c.h;
        EXPECT_EQ(A().ctx().canvasComponent->referenceResolution, (engine::Vec2{1280, 720}));
    }
}

TEST_F(AspectTest, TheFirstFrameAdapts) {
    P().StepFrame();
    EXPECT_DOUBLE_EQ(A().ctx().sizeDetector->GetRefSize(), 1.78);
    A().ctx().canvasComponent->matchWidthOrHeight = 0.5f;
    P().StepFrame();  // unchanged aspect: the scaler is left alone
    EXPECT_EQ(A().ctx().canvasComponent->matchWidthOrHeight, 0.5f);
}

// Turning the screen keeps its aspect, so the detector also watches the orientation: the scene is
// laid out again for each turn, and back on the reference shape everything is where it was built.
TEST_F(AspectTest, TurningTheScreenLaysTheSceneOutAgain) {
    Deal();
    const quillory::WiringContext& ctx = A().ctx();
    engine::SceneObject* header = A().scene().Find("Canvas/Base/Game/Header");
    engine::SceneObject* bar = A().scene().Find("Canvas/Base/Game/BottomBar");
    engine::SceneObject* cards = ctx.deck->MainCardsParent;
    engine::SceneObject* settings = ctx.settingPopup->FindChild("Window");
    ASSERT_TRUE(header && bar && cards && settings);
    const engine::Vec3 headerAt = header->localPosition, barAt = bar->localPosition;
    for (int turn = 0; turn < 2; ++turn) {
        P().SetScreenSize(720, 1280);
        P().StepFrame();
        const engine::Vec2 visible = ctx.sizeDetector->VisibleSize();
        EXPECT_FLOAT_EQ(visible.x, 1280);
        EXPECT_NEAR(visible.y, 2275.6f, 0.1f);
        EXPECT_NEAR(header->localPosition.y + header->size.y / 2, visible.y / 2, 0.01f);
        EXPECT_NEAR(bar->localPosition.y - bar->size.y / 2, -visible.y / 2 + 40, 0.01f);
        // 720 pixels hold the seven columns with cards of at least 64 of them.
        EXPECT_GE(100 * cards->WorldScale().x * 720 / 1280, 64) << turn;
        EXPECT_GT(settings->localScale.x, 1.5f);  // grown to stay as readable as on a landscape screen
        // The bar's buttons grow from its ends, inside the width and clear of one another.
        const engine::SceneObject* undo = bar->FindChild("UndoBtn");
        const engine::SceneObject* hint = bar->FindChild("HintBtn");
        const engine::SceneObject* quit = bar->FindChild("QuitBtn");
        EXPECT_GT(hint->localScale.x, 1.5f);
        EXPECT_LE(quit->localPosition.x + quit->size.x * quit->localScale.x / 2, 640);
        EXPECT_GE(hint->localPosition.x - undo->localPosition.x, hint->size.x * hint->localScale.x);

        P().SetScreenSize(1280, 720);
        P().StepFrame();
        EXPECT_EQ(header->localPosition, headerAt);
        EXPECT_EQ(bar->localPosition, barAt);
        EXPECT_EQ(bar->FindChild("HintBtn")->localPosition, (engine::Vec3{472, 0, 0}));
        EXPECT_EQ(bar->FindChild("HintBtn")->localScale, (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(cards->localPosition, (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(cards->localScale, (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(ctx.alignment->TableScale(), 1);
    }
    // A resize to the same shape changes nothing of the layout.
    P().SetScreenSize(1920, 1080);
    P().StepFrame();
    EXPECT_EQ(header->localPosition, headerAt);
}

// Between 16:9 and about 3:2 the table keeps its size and its stock row shares the bar's row; a
// squarer screen has room to grow it between the header and the bar.
TEST_F(AspectTest, TheTableGrowsOnlyWhenThereIsRoom) {
    struct Case {
        float w, h;
        bool grows;
    } cases[] = {{1280, 720, false}, {1280, 800, false}, {2340, 1080, false}, {1024, 768, true}, {800, 600, true}};
    for (const Case& c : cases) {
        P().SetScreenSize(c.w, c.h);
        P().StepFrame();
        const float scale = A().ctx().alignment->TableScale();
        if (c.grows) {
            EXPECT_GT(scale, 1.1f) << c.w << "x" << c.h;
        } else {
            EXPECT_EQ(scale, 1) << c.w << "x" << c.h;
        }
    }
}

TEST_F(AspectTest, AlignXSpacesChildren) {
    for (int n : {13, 7}) {
        engine::SceneObject* row = A().scene().CreateObject("Row", A().ctx().canvas);
        for (int i = 0; i < n; ++i) A().scene().CreateObject("c", row)->localPosition = {5, 17, 3};
        row->AddComponent<quillory::AlignX>();
        P().StepFrame();
        EXPECT_EQ(row->GetChild(0)->localPosition, (engine::Vec3{-528, 17, 0}));
        EXPECT_EQ(row->GetChild(n - 1)->localPosition.x, n == 13 ? 528 : 0);
    }
}

TEST_F(AspectTest, PopupScales) {
    quillory::PopupsManagerScript& pm = *A().ctx().popupsManager;
    engine::SceneObject* popup = A().scene().CreateObject("P", A().ctx().canvas);
    pm.winPopup = popup;
    struct Case {
        double ar;
        float scale;  // 0: unchanged
    } cases[] = {{1.25, 1},     {1.9, 1},      {2.0, 0.9f},  {2.04, 0.9f}, {2.05, 0.85f}, {2.1, 0.85f},
                 {2.11, 0.82f}, {2.19, 0.82f}, {2.2, 0.81f}, {3.5, 0.81f}, {1.95, 0},     {1.2, 0}};
    for (const Case& c : cases) {
        popup->localScale = {7, 7, 7};
        pm.SetSize(c.ar);
        if (c.scale == 0)
            EXPECT_EQ(popup->localScale, (engine::Vec3{7, 7, 7})) << c.ar;
        else
            EXPECT_EQ(popup->localScale, (engine::Vec3{c.scale, c.scale, 0})) << c.ar;
    }
}

TEST_F(AspectTest, HomeButtonBands) {
    quillory::AlignmentManagerScript& am = *A().ctx().alignment;
    engine::SceneObject* group = A().scene().CreateObject("G", A().ctx().canvas);
    am.HomeBtnGroup = group;
    struct Case {
        double ar;
        float s, y;
    } cases[] = {{1.33, 1, -35},  {1.5, 1, -35}, {1.6, 1.1f, 0},  {1.78, 1, 1.5f},
                 {2.05, 1, 1.5f}, {2.11, 1, 3},  {2.17, 1.03f, 9}};
    for (const Case& c : cases) {
        am.AlignObjects(c.ar);
        EXPECT_EQ(group->localScale, (engine::Vec3{c.s, c.s, 0})) << c.ar;
        EXPECT_EQ(group->localPosition, (engine::Vec3{0, c.y, 0})) << c.ar;
    }
}

TEST_F(AspectTest, EmptyingAnEmptyDigitsLayer) {
    const size_t live = A().scene().LiveObjectCount();
    A().ctx().placeHolders->EmptyDigitsLayer();
    EXPECT_EQ(A().scene().LiveObjectCount(), live);
}

}  // namespace
}  // namespace gametest
