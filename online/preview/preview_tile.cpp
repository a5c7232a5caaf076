/*
 * Lets a pooled preview be reused by remembering how its parts looked when it was created.
 * OnCreated links the named elements through the virtual Bind, then Capture records each object
 * and image below the preview. The setters may change those parts freely, since OnObtain writes
 * the recorded values back on the next hand-out.
 */
#include "online/preview/preview_tile.h"

#include "engine/math/vector_extensions.h"
#include "engine/scene/scene_object.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// Collects the subtree depth first. The preview's own object is left out, so Restore does not
// touch its place, turn, scale or active state.
void CaptureTree(SceneObject& object, bool self, std::vector<SceneObject*>& out) {
    if (!self) out.push_back(&object);
    for (size_t i = 0; i < object.ChildCount(); ++i) CaptureTree(object.Child(i), false, out);
}

}  // namespace

// A copy is a new preview: its element links are found again on its own
// object when that is created.
PreviewTile::PreviewTile(const PreviewTile& other)
    : Cloneable<PreviewTile>(other), id_(other.id_), rotateTargetName_(other.rotateTargetName_) {}

float PreviewTile::AngleOf(Vec2i direction) {
    return VectorExtensions::AngleZ(Vec2{0.0f, 1.0f}, direction.ToFloat());
}

void PreviewTile::OnCreated() {
    transform_ = Object().GetComponent<RectLayout>();
    // Bind is virtual, so a kind's own element links are set here as well.
    Bind();
    Capture();
}

void PreviewTile::Bind() {
    rotateTarget_ = rotateTargetName_.empty() ? nullptr : FindPart(rotateTargetName_);
}

void PreviewTile::Capture() {
    images_.clear();
    parts_.clear();
    std::vector<SceneObject*> below;
    CaptureTree(Object(), true, below);
    for (SceneObject* o : below) {
        RectLayout* layout = o->GetComponent<RectLayout>();
        // A part without a RectLayout gets zero for position and size; Restore skips both for it.
        parts_.push_back(PartState{o, layout, layout != nullptr ? layout->Position() : Vec2{},
                                   layout != nullptr ? layout->SizeDelta() : Vec2{}, o->LocalRotation(),
                                   o->LocalScale(), o->ActiveSelf()});
        if (Image* image = o->GetComponent<Image>()) {
            images_.push_back(ImageState{image, image->GetColor(), image->SpriteName()});
        }
    }
}

void PreviewTile::Restore() {
    for (const PartState& p : parts_) {
        if (p.layout != nullptr) {
            // Values are compared first, so an unchanged part gets no setter calls.
            if (p.layout->Position() != p.position) p.layout->SetPosition(p.position);
            if (p.layout->SizeDelta() != p.size) p.layout->SetSizeDelta(p.size);
        }
        if (p.object->LocalRotation() != p.rotation) p.object->SetLocalRotation(p.rotation);
        if (p.object->LocalScale() != p.scale) p.object->SetLocalScale(p.scale);
        if (p.object->ActiveSelf() != p.active) p.object->SetActive(p.active);
    }
    for (const ImageState& s : images_) {
        if (s.image->GetColor() != s.color) s.image->SetColor(s.color);
        if (s.image->SpriteName() != s.sprite) s.image->SetSpriteName(s.sprite);
    }
}

void PreviewTile::OnObtain() { Restore(); }

void PreviewTile::SetDirection(Vec2i direction) {
    if (rotateTarget_ != nullptr) rotateTarget_->SetLocalRotation(AngleOf(direction));
}

// The base shows neither colour nor properties; kinds that do override these.
void PreviewTile::SetColor(Color /*color*/) {}
void PreviewTile::SetProperty(Property /*property*/, double /*value*/) {}
void PreviewTile::OnComplete() {}

Image* PreviewTile::FindImage(std::string_view name) const {
    SceneObject* o = FindPart(name);
    return o != nullptr ? o->GetComponent<Image>() : nullptr;
}

// Null before the preview has an object, as well as when no descendant has the name.
SceneObject* PreviewTile::FindPart(std::string_view name) const {
    return HasObject() ? Object().FindDescendant(name) : nullptr;
}

}  // namespace qv
