#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// Lays the scene out for the shape of the screen. The scene is built for a 1280 x 720 canvas;
// a screen of another shape shows more of it on one side (SizeDetectorScript passes that
// visible size). Bars keep their distance from the top or bottom edge, and the table grows into
// the room between the header and the bottom bar when there is more of it than on the reference
// screen. On a 1280 x 720 canvas everything stays exactly where it was built.
//
// AlignHomeBtns places a home-button group by a rounded aspect; the scene has no such group.
class AlignmentManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "AlignmentManagerScript"; }
    void AlignObjects(double AR);
    void AlignHomeBtns(double AR);

    // Keeps `o` as far from the top (bottom) edge as it lies from the reference canvas's edge now.
    void KeepOnTopEdge(engine::SceneObject* o);
    void KeepOnBottomEdge(engine::SceneObject* o);
    // The table's groups (anchors, cards, dealer, floating texts), which share one origin and are
    // moved and scaled as one. `content` is the rectangle of that origin's units the table needs,
    // its margins included; `header` and `bottomBar` bound the room it may grow into.
    void SetTable(const std::vector<engine::SceneObject*>& groups, engine::Vec2 contentCentre, engine::Vec2 contentSize,
                  engine::SceneObject* header, engine::SceneObject* bottomBar);

    // A set of objects round the canvas centre (a screen's content) that grows on an upright
    // screen as the popups do, as one, as far as the screen's width lets the set's rectangle.
    void GrowWithScreen(const std::vector<engine::SceneObject*>& group);
    // How much larger than built a window or a screen's content may be drawn: 1 on a landscape
    // screen; on an upright one, whose canvas is 1280 units wide however narrow it is, the size
    // it would have on a landscape screen as wide (1280 units over 720 of width).
    static float UprightGrowth(engine::Vec2 visible);
    // A row whose children sit towards its two ends (the bottom bar's buttons): on an upright
    // screen they grow as the popups do, each kept as far from its end as before in its own
    // grown units, with its bottom where it was.
    void GrowFromEnds(engine::SceneObject* row);

    // Places everything for a screen that shows `visible` reference units around the canvas centre.
    void AlignToScreen(engine::Vec2 visible);
    // The table's scale since the last AlignToScreen (1 on the reference screen).
    float TableScale() const { return tableScale; }

    engine::SceneObject* HomeBtnGroup = nullptr;
    engine::SceneObject* mainCardPlaceGrp = nullptr;

private:
    struct Placed {
        engine::Ref<engine::SceneObject> object;
        engine::Vec3 reference;  // local position as built for the reference canvas
    };
    struct Grown {
        std::vector<Placed> objects;
        engine::Vec2 half;  // half the set's width and height, round the centre
    };
    std::vector<Placed> topEdge, bottomEdge, tableGroups;
    std::vector<Grown> grown;
    struct Row {
        engine::Ref<engine::SceneObject> row;
        std::vector<Placed> children;
    };
    std::vector<Row> rows;
    engine::Vec2 tableCentre, tableSize;
    engine::Ref<engine::SceneObject> header, bottomBar;
    float tableScale = 1;
};

}  // namespace quillory
