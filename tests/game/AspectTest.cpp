// The aspect rule and the two layout helpers.
#include "GameFixture.h"
#include "cards/AlignX.h"
#include "cards/AlignmentManagerScript.h"
#include "cards/PopupsManagerScript.h"
#include "cards/SizeDetectorScript.h"

namespace gametest {
namespace {

class AspectTest : public GameTest {};

TEST_F(AspectTest, FiveScreens) {
    struct Case {
        float w, h, aspect, weight;
        double ref;
    } cases[] = {
        {1080, 1920, 1.7777778f, 0, 1.78}, {1080, 2340, 2.1666667f, 1, 2.17}, {1536, 2048, 1.3333334f, 0, 1.33},
        {1088, 2312, 2.125f, 1, 2.12},     {1920, 1080, 1.7777778f, 0, 1.78},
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
