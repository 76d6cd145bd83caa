#pragma once
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace quillory {

// The table anchors (columns, stock, waste pile) and the layer of floating score texts.
class PlaceHolderManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "PlaceHolderManagerScript"; }
    void EmptyDigitsLayer();

    // Anchor positions in the cards' parent space; the origin when the anchor is missing.
    engine::Vec3 ColumnAnchor(int column) const;
    engine::Vec3 StockAnchor() const;
    engine::Vec3 WasteAnchor() const;

    engine::SceneObject* topPlaceGrp = nullptr;
    engine::SceneObject* bottomPlaceGrp = nullptr;
    engine::SceneObject* mainCardPlaceGrp = nullptr;
    engine::SceneObject* digitsLayer = nullptr;
};

}  // namespace quillory
