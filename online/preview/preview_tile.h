#pragma once
// One cell of a map preview: a small interface control (a RectLayout of
// 0.16 x 0.16 interface units) whose images show the tile kind just well
// enough to recognise it. The map viewer hands every shown preview, in this
// order, the cell's direction, its colour, the kind's property defaults and
// the cell's stored properties, then OnComplete once the whole map is placed.
//
// Previews are cloned from their kind's template and pooled by tile id, so
// they never keep pointers across a clone: each finds its elements again by
// name (Bind) when its object is created. Elements are the image controls
// named after the role of the tile sprite they copy ("mainSprite", "arrowSprite",
// ...) and the sub-objects named like the tile's ("Arrow", "Icon", ...).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/property.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ipool_item.h"

namespace qv {

class Image;
class RectLayout;
class SceneObject;

class PreviewTile : public Cloneable<PreviewTile>, public IPoolItem {
public:
    // Interface units per map cell.
    static constexpr float CellSize = 0.16f;

    PreviewTile() = default;
    // `rotateTarget`: the name of the part SetDirection turns.
    explicit PreviewTile(std::string rotateTarget) : rotateTargetName_(std::move(rotateTarget)) {}
    PreviewTile(const PreviewTile& other);

    int32_t Id() const { return id_; }
    void SetId(int32_t id) { id_ = id; }
    // The preview's own rectangle (null before its object exists).
    RectLayout* Transform() const { return transform_; }
    // The element that SetDirection turns (optional).
    SceneObject* RotateTarget() const { return rotateTarget_; }

    void OnCreated() override;
    // From the pool on every hand-out: every element back to the look the
    // template gave it (colour, sprite, place, size, turn, shown or not).
    void OnObtain() override;
    // Turns the rotate target (when there is one) to the direction's angle.
    virtual void SetDirection(Vec2i direction);
    virtual void SetColor(Color color);
    virtual void SetProperty(Property property, double value);
    virtual void OnComplete();

    // Degrees counter-clockwise from up to the grid direction.
    static float AngleOf(Vec2i direction);

protected:
    // Finds the elements by name below the preview's object. The base looks
    // up the rotate target by the name given at construction.
    virtual void Bind();

    // The image control named `name` below this preview (null: none).
    Image* FindImage(std::string_view name) const;
    SceneObject* FindPart(std::string_view name) const;
    void SetRotateTargetName(std::string name) { rotateTargetName_ = std::move(name); }

private:
    struct ImageState {
        Image* image;
        Color color;
        std::string sprite;
    };
    struct PartState {
        SceneObject* object;
        RectLayout* layout;
        Vec2 position;
        Vec2 size;
        float rotation;
        Vec2 scale;
        bool active;
    };
    void Capture();
    void Restore();

    std::vector<ImageState> images_;
    std::vector<PartState> parts_;
    int32_t id_ = 0;
    RectLayout* transform_ = nullptr;
    SceneObject* rotateTarget_ = nullptr;
    std::string rotateTargetName_;
};

}  // namespace qv
