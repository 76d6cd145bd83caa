// The game panel fits the 1280 x 720 reference with nothing overlapping, and every control is
// large enough to tap.
#include <functional>

#include "GameFixture.h"

namespace gametest {
namespace {

struct Rect {
    std::string name;
    float left, right, bottom, top;
    bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool Inside(float w, float h) const { return left >= -w / 2 && right <= w / 2 && bottom >= -h / 2 && top <= h / 2; }
};

Rect Around(const std::string& name, engine::Vec3 centre, engine::Vec2 size) {
    return {name, centre.x - size.x / 2, centre.x + size.x / 2, centre.y - size.y / 2, centre.y + size.y / 2};
}

Rect Of(const engine::SceneObject* o) { return Around(o->Path(), o->WorldPosition(), o->size); }

void EachButton(const engine::SceneObject* o, const std::function<void(const engine::SceneObject*)>& fn) {
    if (o->GetComponent<engine::Button>()) fn(o);
    for (const auto& c : o->children()) EachButton(c.get(), fn);
}

class LayoutTest : public GameTest {};

TEST_F(LayoutTest, TableHeaderAndBarFitWithoutOverlap) {
    Deal();
    const quillory::PlaceHolderManagerScript& anchors = *A().ctx().placeHolders;
    const engine::Vec3 origin = anchors.topPlaceGrp->WorldPosition();
    const engine::Vec2 card{100, 140};
    std::vector<Rect> parts;
    parts.push_back(Of(A().scene().Find("Canvas/Base/Game/Header")));
    for (int c = 0; c < 7; ++c) {
        // A full column of five cards, 65 units apart.
        const engine::Vec3 first = origin + anchors.ColumnAnchor(c);
        Rect r = Around("column " + std::to_string(c), first, card);
        r.bottom -= 4 * 65;
        parts.push_back(r);
    }
    // The widest stock fan: 16 cards 24.7 apart, leftwards from the stock anchor.
    Rect fan = Around("stock fan", origin + anchors.StockAnchor(), card);
    fan.left -= 15 * 24.7f;
    parts.push_back(fan);
    parts.push_back(Around("waste", origin + anchors.WasteAnchor(), card));
    EachButton(A().ctx().gamePopup, [&](const engine::SceneObject* b) { parts.push_back(Of(b)); });
    ASSERT_GE(parts.size(), 16u);  // header, 7 columns, fan, waste, 6 buttons
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i].Inside(1280, 720)) << parts[i].name;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const bool headerAndItsButton = i == 0 && parts[j].name.find("/Header/") != std::string::npos;
            if (!headerAndItsButton) {
                EXPECT_FALSE(parts[i].Overlaps(parts[j])) << parts[i].name << " / " << parts[j].name;
            }
        }
    }
}

TEST_F(LayoutTest, TapTargets) {
    int buttons = 0;
    auto check = [&](const engine::SceneObject* b) {
        ++buttons;
        const engine::Vec3 scale = b->WorldScale();
        EXPECT_GE(b->size.x * scale.x, 64) << b->Path();
        EXPECT_GE(b->size.y * scale.y, 64) << b->Path();
        EXPECT_FALSE(b->GetComponent<engine::Button>()->binding.empty()) << b->Path();
    };
    EachButton(A().ctx().gamePopup, check);
    EachButton(A().ctx().restartPopup, check);
    EXPECT_EQ(buttons, 8);
}

TEST_F(LayoutTest, CardTemplate) {
    P().Advance(2);  // past the splash screen, which lies over everything
    Deal();
    engine::SceneObject* card = A().scene().Instantiate("card", A().ctx().deck->MainCardsParent);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->size, (engine::Vec2{100, 140}));
    auto* c = card->GetComponent<Card>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->_imageHolder, nullptr);
    EXPECT_NE(card->GetComponent<quillory::CardTouchHandler>(), nullptr);
    const quillory::ImageHolder& h = *c->_imageHolder;
    ASSERT_TRUE(h.shadow && h.baseImage && h.overrideImage && h.glowImage);
    EXPECT_EQ(h.glowImage->sprite, "card/glow");
    EXPECT_FLOAT_EQ(h.glowImage->color.a, 0);
    // Taps land on the card itself, not on a layer that sticks out.
    EXPECT_FALSE(h.glowImage->raycastTarget);
    A().scene().Destroy(card);
    const engine::Vec3 top = headless::CardObject(A(), 28)->WorldPosition();
    EXPECT_EQ(A().scene().HitTest({top.x, top.y}), headless::CardObject(A(), 28));
    EXPECT_EQ(A().scene().HitTest({top.x + 56, top.y}), nullptr);

    // A tap at a point goes to the topmost card there: the column's top, not the cards beneath.
    SetValue(35, 14);
    A().scene().QueueTapAt({top.x, top.y});
    P().StepFrame();
    EXPECT_EQ(D().usedDeckArray.back(), 28);
    // The visible strip of a covered card is that card's: face down, so the tap does nothing.
    A().scene().QueueTapAt({top.x, top.y + 65 + 40});
    P().StepFrame();
    EXPECT_EQ(D().usedDeckArray.back(), 28);
    EXPECT_EQ(D().tableauDeckArray[0].size(), 4u);
}

}  // namespace
}  // namespace gametest
