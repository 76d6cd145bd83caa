#include "cards/AlignmentManagerScript.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {
constexpr float kReferenceHalfHeight = 360;

// The highest point of an object's children, from its centre (its own half height when higher).
float Reach(const engine::SceneObject& o) {
    float top = 0;
    for (const auto& c : o.children())
        if (c->activeSelf()) top = std::max(top, c->localPosition.y + c->size.y * c->localScale.y / 2);
    return top;
}
}  // namespace

void AlignmentManagerScript::AlignObjects(double AR) { AlignHomeBtns(AR); }

void AlignmentManagerScript::AlignHomeBtns(double AR) {
    if (!HomeBtnGroup) return;
    float s = 1, y = 0;
    if (AR <= 1.5) {
        s = 1, y = -35;
    } else if (AR <= 1.66) {
        s = 1.1f, y = 0;
    } else if (AR <= 2.05) {
        s = 1, y = 1.5f;
    } else if (AR <= 2.11) {
        s = 1, y = 3;
    } else {
        s = 1.03f, y = 9;
    }
    HomeBtnGroup->localScale = {s, s, 0};
    HomeBtnGroup->localPosition = {0, y, 0};
}

void AlignmentManagerScript::KeepOnTopEdge(engine::SceneObject* o) {
    if (o) topEdge.push_back({engine::RefTo(o), o->localPosition});
}

void AlignmentManagerScript::KeepOnBottomEdge(engine::SceneObject* o) {
    if (o) bottomEdge.push_back({engine::RefTo(o), o->localPosition});
}

void AlignmentManagerScript::SetTable(const std::vector<engine::SceneObject*>& groups, engine::Vec2 contentCentre,
                                      engine::Vec2 contentSize, engine::SceneObject* headerObject,
                                      engine::SceneObject* bottomBarObject) {
    tableGroups.clear();
    for (engine::SceneObject* g : groups)
        if (g) tableGroups.push_back({engine::RefTo(g), g->localPosition});
    tableCentre = contentCentre;
    tableSize = contentSize;
    header = engine::RefTo(headerObject);
    bottomBar = engine::RefTo(bottomBarObject);
}

void AlignmentManagerScript::GrowWithScreen(const std::vector<engine::SceneObject*>& group) {
    Grown g;
    for (engine::SceneObject* o : group) {
        if (!o) continue;
        g.objects.push_back({engine::RefTo(o), o->localPosition});
        g.half.x = std::max(g.half.x, std::fabs(o->localPosition.x) + o->size.x / 2);
        g.half.y = std::max(g.half.y, std::fabs(o->localPosition.y) + o->size.y / 2);
    }
    grown.push_back(std::move(g));
}

void AlignmentManagerScript::GrowFromEnds(engine::SceneObject* rowObject) {
    if (!rowObject) return;
    Row r{engine::RefTo(rowObject), {}};
    for (const auto& c : rowObject->children()) r.children.push_back({engine::RefTo(c.get()), c->localPosition});
    rows.push_back(std::move(r));
}

float AlignmentManagerScript::UprightGrowth(engine::Vec2 visible) {
    return std::max(1.0f, std::min(visible.x / 720.0f, visible.y / 1280.0f));
}

void AlignmentManagerScript::AlignToScreen(engine::Vec2 visible) {
    const float growth = UprightGrowth(visible);
    for (const Grown& g : grown) {
        float a = growth;
        if (g.half.x > 0) a = std::min(a, (visible.x / 2 - 20) / g.half.x);
        if (g.half.y > 0) a = std::min(a, (visible.y / 2 - 100) / g.half.y);
        a = std::max(a, 1.0f);
        for (const Placed& p : g.objects)
            if (engine::SceneObject* o = p.object.get()) {
                o->localPosition = p.reference * a;
                o->localPosition.z = 0;
                o->localScale = {a, a, 1};
            }
    }

    const float half = visible.y / 2;
    // Written as the reference position plus the edge's move, so the reference canvas gets back
    // exactly the positions it was built with.
    const float shift = half - kReferenceHalfHeight;
    for (const Placed& p : topEdge)
        if (engine::SceneObject* o = p.object.get()) o->localPosition = {p.reference.x, p.reference.y + shift, 0};
    for (const Placed& p : bottomEdge)
        if (engine::SceneObject* o = p.object.get()) o->localPosition = {p.reference.x, p.reference.y - shift, 0};

    for (const Row& r : rows) {
        const engine::SceneObject* row = r.row.get();
        if (!row) continue;
        const float end = row->size.x / 2;
        // The nearest neighbours must not meet: the gap between two children shrinks by nothing,
        // it grows with them, so only the row's middle limits the growth.
        float a = growth;
        for (const Placed& p : r.children)
            if (const engine::SceneObject* o = p.object.get(); o && std::fabs(p.reference.x) > o->size.x / 2)
                a = std::min(a, end / (end - std::fabs(p.reference.x) + o->size.x / 2));
        a = std::max(a, 1.0f);
        for (const Placed& p : r.children)
            if (engine::SceneObject* o = p.object.get()) {
                const float fromEnd = (end - std::fabs(p.reference.x)) * a;
                const float x = p.reference.x < 0 ? -(end - fromEnd) : end - fromEnd;
                o->localPosition = {x, p.reference.y + o->size.y / 2 * (a - 1), 0};
                o->localScale = {a, a, 1};
            }
    }

    // The table: as built, its bottom row shares the bar's row; when the room between the header
    // and the bar's buttons holds the whole table at a larger scale, it takes that room instead,
    // centred in it.
    engine::SceneObject* top = header.get();
    engine::SceneObject* bar = bottomBar.get();
    float scale = 1;
    engine::Vec3 offset{0, -shift, 0};  // the bottom row follows the bar
    if (top && bar && tableSize.x > 0 && tableSize.y > 0) {
        const float roomTop = top->localPosition.y - top->size.y / 2;
        const float roomBottom = bar->localPosition.y + Reach(*bar);
        const float fit = std::min(visible.x / tableSize.x, (roomTop - roomBottom) / tableSize.y);
        if (fit > 1) {
            scale = fit;
            offset = {-tableCentre.x * scale, (roomTop + roomBottom) / 2 - tableCentre.y * scale, 0};
        }
    }
    tableScale = scale;
    for (const Placed& p : tableGroups)
        if (engine::SceneObject* o = p.object.get()) {
            o->localPosition = p.reference * scale + offset;
            o->localPosition.z = 0;
            o->localScale = {scale, scale, 1};
        }
}

}  // namespace quillory
