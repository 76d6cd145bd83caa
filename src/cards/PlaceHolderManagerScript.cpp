/*
 * Reads the table's anchor positions from the children of two groups, so the layout is set by the
 * scene, and clears the floating texts from their layer.
 */
#include "cards/PlaceHolderManagerScript.h"

#include "engine/Scene.h"

namespace quillory {

namespace {
engine::Vec3 ChildPosition(const engine::SceneObject* group, int index) {
    const engine::SceneObject* child = group ? group->GetChild(index) : nullptr;
    return child ? child->localPosition : engine::Vec3{};
}
}  // namespace

void PlaceHolderManagerScript::EmptyDigitsLayer() {
    if (!digitsLayer) return;
    // Counting down keeps the remaining indexes valid if a destroyed child leaves the list at
    // once.
    for (int i = digitsLayer->childCount() - 1; i >= 0; --i) scene()->Destroy(digitsLayer->GetChild(i));
}

engine::Vec3 PlaceHolderManagerScript::ColumnAnchor(int column) const { return ChildPosition(topPlaceGrp, column); }

// The bottom group's child order matters: the stock comes first, the waste second.
engine::Vec3 PlaceHolderManagerScript::StockAnchor() const { return ChildPosition(bottomPlaceGrp, 0); }

engine::Vec3 PlaceHolderManagerScript::WasteAnchor() const { return ChildPosition(bottomPlaceGrp, 1); }

}  // namespace quillory
