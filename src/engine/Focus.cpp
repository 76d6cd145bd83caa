/*
 * Finds the receivers the keys reach, keeps one of them current and lays the marker over it.
 * Gather walks the scene afresh for each key and each refresh, and Settle must run on its result
 * before current_ is used, because it switches layers and replaces a receiver that can no longer
 * be reached. Ordering and moving go by NavigationBox, while the marker goes by WorldBox, so an
 * anchor changes where a receiver counts without shifting its marker.
 */
#include "engine/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace engine {

namespace {

struct Box {
    Vec2 centre, half;
};

Box WorldBox(const SceneObject& o) {
    const Vec3 p = o.WorldPosition(), s = o.WorldScale();
    // The absolute value keeps the half sizes positive for an object mirrored by a negative scale.
    return {{p.x, p.y}, {std::fabs(o.size.x * s.x) / 2, std::fabs(o.size.y * s.y) / 2}};
}

// The box the focus orders and moves by: the object's, centred where its receiver says.
Box NavigationBox(const SceneObject& o) {
    Box b = WorldBox(o);
    // FocusAnchor writes straight into the centre, and the first tap receiver to return true ends
    // the search. The half sizes stay the object's own.
    for (const auto& c : o.components())
        if (!c->IsDestroyed() && c->ReceivesTaps() && c->FocusAnchor(b.centre)) break;
    return b;
}

const Component* Receiver(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed() && c->ReceivesTaps()) return c.get();
    return nullptr;
}

bool TakesFocus(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed() && c->ReceivesTaps() && c->TakesFocus()) return true;
    return false;
}

char Shortcut(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed() && c->ReceivesTaps() && c->ShortcutKey() != 0) return c->ShortcutKey();
    return 0;
}

const Canvas* FindCanvas(const SceneObject& root) {
    // Looks only at the root's direct children, so a canvas nested deeper is not found.
    for (const auto& c : root.children())
        if (const auto* canvas = c->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

bool Contains(const std::vector<SceneObject*>& list, const SceneObject* o) {
    // Null is never contained, which lets Settle treat an empty reference like a receiver that is
    // out of reach.
    return o && std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

Focus::Reach Focus::Gather() const {
    Reach r;
    const InputState& in = scene_.input();
    SceneObject* root = scene_.root();
    // What the screen shows, and what a covering picture must cover, in canvas units.
    Vec2 view{in.screenWidth, in.screenHeight}, cover = view;
    if (const Canvas* canvas = FindCanvas(*root)) {
        const float k = canvas->ScaleFactor(in.screenWidth, in.screenHeight);
        // Pixels divided by the scale factor give canvas units: 2560x1440 at a factor of 2 shows
        // 1280x720.
        view = {in.screenWidth / k, in.screenHeight / k};
        cover = canvas->referenceResolution;
    }
    std::vector<SceneObject*> focusable;
    // Depth first in drawing order, as the hit test walks.
    std::vector<SceneObject*> stack;
    // Children are pushed last to first so that the first one is popped first. A parent comes
    // before its children, and whatever is visited later is drawn on top.
    for (auto it = root->children().rbegin(); it != root->children().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        // Pushed before the size check, so the children of a zero-sized container are still
        // visited.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        if (o->size.x == 0 || o->size.y == 0) continue;
        const Box b = WorldBox(*o);
        // Half a unit of slack on each edge absorbs rounding: for a cover 1280 wide, the picture
        // must reach from -639.5 or less to 639.5 or more.
        if (Scene::IsRaycastTarget(*o) && b.centre.x - b.half.x <= -cover.x / 2 + 0.5f &&
            b.centre.x + b.half.x >= cover.x / 2 - 0.5f && b.centre.y - b.half.y <= -cover.y / 2 + 0.5f &&
            b.centre.y + b.half.y >= cover.y / 2 - 0.5f) {
            r.layer = o;
            // Everything gathered so far lies under this picture and is dropped. The picture
            // itself goes on to the checks below, so it can be the first receiver of its own
            // layer.
            focusable.clear();
            r.shortcuts.clear();
        }
        // Under a full-screen ad only the ad lives: the keys reach nothing else.
        if (!Receiver(*o) || !scene_.IsLive(o) || std::fabs(b.centre.x) > view.x / 2 ||
            std::fabs(b.centre.y) > view.y / 2)
            continue;
        if (TakesFocus(*o)) focusable.push_back(o);
        if (Shortcut(*o) != 0) r.shortcuts.push_back(o);
    }
    // Reading order: from the top down; a row holds the items whose centres lie within the height
    // of its first one, left to right.
    std::vector<std::pair<SceneObject*, Box>> items;
    for (SceneObject* o : focusable) items.emplace_back(o, NavigationBox(*o));
    // Only a first pass by height; the loop below finds the rows and sorts each from left to
    // right. Both sorts are stable, so ties keep their drawing order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.second.centre.y > b.second.centre.y; });
    for (size_t start = 0; start < items.size();) {
        const Box first = items[start].second;
        size_t end = start + 1;
        // Each item is compared with the row's first, not with its neighbour, so a staircase of
        // items cannot chain into one row. With half heights of 20, centres at 300, 290 and 200
        // give a row of two and then a row of one.
        while (end < items.size() &&
               first.centre.y - items[end].second.centre.y < std::max(first.half.y, items[end].second.half.y))
            ++end;
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.second.centre.x < b.second.centre.x; });
        start = end;
    }
    for (const auto& item : items) r.order.push_back(item.first);
    return r;
}

std::vector<SceneObject*> Focus::Order() const { return Gather().order; }

SceneObject* Focus::Shown() const { return shown_ ? current_.get() : nullptr; }

void Focus::Hide() {
    shown_ = false;
    PlaceMarker();
}

void Focus::Settle(const Reach& r) {
    const bool base = r.layer == nullptr;
    // The flag tells the base layer from a covering layer whose reference has become empty; both
    // would otherwise look like null.
    const bool sameLayer = base ? layerIsBase_ : (!layerIsBase_ && layer_.get() == r.layer);
    if (!sameLayer) {
        // Remember where this layer's focus was, for when it is on top again.
        memories_.erase(std::remove_if(memories_.begin(), memories_.end(),
                                       [this](const Memory& m) {
                                           // Drops memories whose layer or focus is gone, and the
                                           // older entry for the layer being left, so that each
                                           // layer has at most one.
                                           return (!m.base && !m.layer) || !m.focus ||
                                                  (layerIsBase_ ? m.base : (!m.base && m.layer == layer_));
                                       }),
                        memories_.end());
        if (current_) memories_.push_back({layer_, layerIsBase_, current_});
        current_ = {};
        // A position from the old layer means nothing in the new one. Clearing it makes a layer
        // with no usable memory start on its largest control, not the nearest.
        hasLastAt_ = false;
        for (const Memory& m : memories_)
            if ((base ? m.base : (!m.base && m.layer.get() == r.layer)) && Contains(r.order, m.focus.get()))
                current_ = m.focus;
        layer_ = base ? Ref<SceneObject>{} : RefTo(r.layer);
        layerIsBase_ = base;
    }
    if (!Contains(r.order, current_.get())) {
        current_ = {};
        if (!r.order.empty()) {
            // A layer's focus starts on its largest control (its main action: the play button, a
            // column's card), the first of them in reading order.
            SceneObject* pick = r.order.front();
            float largest = 0;
            for (SceneObject* o : r.order) {
                const Box b = WorldBox(*o);
                // A control must be over 0.1% larger to take over, so rounding between equal sizes
                // does not displace the earlier one.
                if (b.half.x * b.half.y > largest * 1.001f) largest = b.half.x * b.half.y, pick = o;
            }
            // The layer is the same but its focused receiver has gone: the nearest to its last
            // centre overrides the largest.
            if (hasLastAt_) {
                float best = std::numeric_limits<float>::max();
                for (SceneObject* o : r.order) {
                    const Box b = NavigationBox(*o);
                    const float d = std::hypot(b.centre.x - lastAt_.x, b.centre.y - lastAt_.y);
                    if (d < best) best = d, pick = o;
                }
            }
            current_ = RefTo(pick);
        }
    }
    if (SceneObject* c = current_.get()) {
        // Recorded on every settle, so the position is still known once the receiver itself has
        // gone.
        lastAt_ = NavigationBox(*c).centre;
        hasLastAt_ = true;
    }
}

SceneObject* Focus::Toward(const Reach& r, Key direction) const {
    const SceneObject* from = current_.get();
    if (!from) return nullptr;
    const Box a = NavigationBox(*from);
    const bool horizontal = direction == Key::Left || direction == Key::Right;
    const float sign = (direction == Key::Right || direction == Key::Up) ? 1.0f : -1.0f;
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (SceneObject* o : r.order) {
        if (o == from) continue;
        const Box b = NavigationBox(*o);
        // Distance in the direction of travel, positive when the candidate lies that way; y grows
        // upward, hence the plus sign for Up.
        const float along = sign * (horizontal ? b.centre.x - a.centre.x : b.centre.y - a.centre.y);
        // Beyond the middle of the way out of the current one: not a neighbour a little askew.
        if (along < std::max(1.0f, (horizontal ? a.half.x : a.half.y) / 2)) continue;
        const float across = std::fabs(horizontal ? b.centre.y - a.centre.y : b.centre.x - a.centre.x);
        // Within twice the larger of the two heights (widths) a thing is in about the same row
        // (column), even in an uneven row such as the tops of columns of cards; what lies beyond
        // that counts its offset three times over.
        const float reach = 4 * std::max(horizontal ? a.half.y : a.half.x, horizontal ? b.half.y : b.half.x);
        // The lowest score wins. Moving right from (0, 0) with all half heights 20, reach is 80: a
        // receiver at (200, 60) scores 200 + 18 = 218 and beats one at (100, 100), which scores
        // 100 + 300 = 400.
        const float score = along + across * (across <= reach ? 0.3f : 3.0f);
        if (score < bestScore) bestScore = score, best = o;
    }
    return best;
}

SceneObject* Focus::Handle(KeyPress key) {
    const Reach r = Gather();
    Settle(r);
    // Letters return before shown_ or the marker is touched, so a shortcut never reveals a hidden
    // focus.
    if (key.key == Key::Letter) {
        // The topmost one that answers to the letter.
        for (auto it = r.shortcuts.rbegin(); it != r.shortcuts.rend(); ++it)
            if (Shortcut(**it) == key.letter) return *it;
        return nullptr;
    }
    SceneObject* tapped = nullptr;
    if (!shown_) {
        shown_ = true;
    } else if (SceneObject* c = current_.get()) {
        // Settle has just made sure that current_ is in the order, so the index is valid and n is
        // at least 1.
        const auto at = std::find(r.order.begin(), r.order.end(), c) - r.order.begin();
        const auto n = static_cast<std::ptrdiff_t>(r.order.size());
        SceneObject* next = nullptr;
        switch (key.key) {
            case Key::Press: tapped = c; break;
            case Key::Next: next = r.order[static_cast<size_t>((at + 1) % n)]; break;
            // Adding n keeps the index from going negative: from 0 of 3, (0 + 3 - 1) % 3 gives 2,
            // the last.
            case Key::Previous: next = r.order[static_cast<size_t>((at + n - 1) % n)]; break;
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right: next = Toward(r, key.key); break;
            case Key::Letter: break;
        }
        if (next) {
            current_ = RefTo(next);
            lastAt_ = NavigationBox(*next).centre;
        }
    }
    PlaceMarker();
    return tapped;
}

void Focus::Refresh() {
    // While hidden, current_ may go stale; the next key settles it before use.
    if (!shown_) return;
    Settle(Gather());
    PlaceMarker();
}

void Focus::SetMarker(SceneObject* marker, float margin) {
    marker_ = RefTo(marker);
    margin_ = margin;
    PlaceMarker();
}

void Focus::PlaceMarker() {
    SceneObject* m = marker_.get();
    if (!m) return;
    const SceneObject* target = Shown();
    m->SetActive(target != nullptr);
    if (!target) return;
    const Box b = WorldBox(*target);
    Vec3 at{b.centre.x, b.centre.y, 0};
    Vec3 scale{1, 1, 1};
    if (const SceneObject* p = m->parent()) {
        const Vec3 pp = p->WorldPosition(), ps = p->WorldScale();
        if (ps.x != 0 && ps.y != 0) {
            // The marker's position and size are local to its parent, so the world values are
            // divided by the parent's scale. A zero scale skips this, as it cannot be divided by.
            at = {(at.x - pp.x) / ps.x, (at.y - pp.y) / ps.y, 0};
            scale = {std::fabs(ps.x), std::fabs(ps.y), 1};
        }
    }
    m->localPosition = at;
    // The margin is added after the division, in the parent's units: a receiver 200 wide under a
    // scale of 2 with a margin of 5 gives 100 + 10 = 110.
    m->size = {(2 * b.half.x) / scale.x + 2 * margin_, (2 * b.half.y) / scale.y + 2 * margin_};
}

}  // namespace engine
