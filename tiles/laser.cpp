/*
 * Holds up to four root segments, one for each coloured face, and drives them every physics step.
 * The property mask sets the face colours, OnStart creates a root for each coloured face, and the
 * late fixed update turns and places the roots before running them. Each root then extends its own
 * chain of follow-on segments, which are obtained from this laser too. IsExists lets those
 * segments check for one already in place.
 */
#include "tiles/laser.h"

#include <cmath>

#include "engine/math/vector_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "mapdata/color_table.h"
#include "tiles/sprite_slots.h"

namespace qv {

namespace {

// The order is shared by the mask bits, faces_, FaceSprites and myChildren, and it runs clockwise,
// which RecalculateChildren relies on. Changing it in one place breaks the others.
constexpr std::array<Vec2i, 4> FaceDirections = {Vec2i{0, 1}, Vec2i{1, 0}, Vec2i{0, -1}, Vec2i{-1, 0}};

}  // namespace

LaserColor Laser::GetColor(int flag, Vec2i direction) {
    for (size_t i = 0; i < FaceDirections.size(); ++i) {
        if (FaceDirections[i] != direction) continue;
        const auto bit = static_cast<unsigned>(i);
        const auto f = static_cast<unsigned>(flag);
        // Mask 18 has bits 1 and 4 set: the right face is red, the up face blue, the other two
        // none. Mask 17 sets both up bits and gives red.
        if ((f & (1u << bit)) != 0) return LaserColor::Red;
        if ((f & (1u << (bit + 4))) != 0) return LaserColor::Blue;
        return LaserColor::None;
    }
    return LaserColor::None;
}

void Laser::SetColor(SpriteRenderer* sprite, LaserColor color) {
    if (sprite == nullptr) return;
    SpriteSlots::SetColor(*sprite, color == LaserColor::Red ? ColorTable::Red : ColorTable::Blue);
    // A face without colour gets the blue tint as well, but it is switched off here and so not
    // seen.
    sprite->SetEnabled(color != LaserColor::None);
}

void Laser::OnCreated() {
    BaseParentBlock<LaserChild>::OnCreated();
    upSprite = SpriteSlots::Find(Object(), "upSprite");
    rightSprite = SpriteSlots::Find(Object(), "rightSprite");
    downSprite = SpriteSlots::Find(Object(), "downSprite");
    leftSprite = SpriteSlots::Find(Object(), "leftSprite");
}

void Laser::OnSetProperty(Property property, double value) {
    BaseParentBlock<LaserChild>::OnSetProperty(property, value);
    if (property != Property::Laser) return;
    // The value arrives as a double; rounding keeps one just below a whole number from losing a
    // bit.
    const int flag = static_cast<int>(std::lround(value));
    const auto sprites = FaceSprites();
    for (size_t i = 0; i < faces_.size(); ++i) {
        faces_[i] = GetColor(flag, FaceDirections[i]);
        SetColor(sprites[i], faces_[i]);
    }
}

void Laser::OnStart() {
    BaseParentBlock<LaserChild>::OnStart();
    const auto sprites = FaceSprites();
    for (size_t i = 0; i < faces_.size(); ++i) {
        SetColor(sprites[i], faces_[i]);
        myChildren[i] = nullptr;
        if (faces_[i] == LaserColor::None) continue;
        LaserChild& root = ObtainChild();
        root.Set(*this, FaceDirections[i], faces_[i]);
        root.Place(Position());
        // No length yet: it is measured in the late fixed update.
        root.SetSize(0.0f);
        myChildren[i] = &root;
    }
    RecalculateChildren();
}

void Laser::RecalculateChildren() {
    // For a laser facing right the roots of faces 0 to 3 point right, down, left and up.
    Vec2i dir = Direction();
    for (size_t i = 0; i < myChildren.size(); ++i) {
        // Face i is i quarter turns clockwise from the laser's facing.
        if (LaserChild* root = myChildren[i]) root->Set(*this, dir, root->color);
        dir = VectorExtensions::RotateCW(dir);
    }
}

void Laser::OnRotate(float value) {
    BaseParentBlock<LaserChild>::OnRotate(value);
    RecalculateChildren();
}

void Laser::OnFlip(bool h, bool v) {
    BaseParentBlock<LaserChild>::OnFlip(h, v);
    RecalculateChildren();
}

void Laser::OnLateFixedUpdate(float deltaTime) {
    RecalculateChildren();
    for (LaserChild* root : myChildren) {
        if (root == nullptr) continue;
        // A beam starts in the cell next to the laser, not in the laser's own.
        root->Place(Position() + root->BeamDirection().ToFloat());
        root->OnLateFixedUpdate(deltaTime);
    }
}

void Laser::ReleaseChildren() {
    for (LaserChild*& root : myChildren) {
        if (root == nullptr) continue;
        LaserChild* r = root;
        // The slot is emptied before the release, so the laser no longer lists a root that is
        // being torn down.
        root = nullptr;
        r->Release();  // its follow-on segments go first
    }
    BaseParentBlock<LaserChild>::ReleaseChildren();
}

bool Laser::IsExists(Vec2 from, Vec2 to) const {
    const float len = to.Length();
    if (len <= 0.0f) return false;
    // Only the direction of the vector counts; its length is divided out, and a zero vector has
    // been turned away above.
    const Vec2i dir = VectorExtensions::RoundToInt(to * (1.0f / len));
    for (const LaserChild* c : children) {
        // The start is compared exactly, without tolerance.
        if (c->Position() == from && c->BeamDirection() == dir) return true;
    }
    return false;
}

void Laser::WriteState(StateFields& fields) const {
    // The faces up, right, down, left (unrotated): r red, b blue, - none.
    std::string faces;
    for (const LaserColor c : faces_) faces += c == LaserColor::Red ? 'r' : c == LaserColor::Blue ? 'b' : '-';
    fields.Text("faces", faces);
    fields.Int("segments", static_cast<int64_t>(children.size()));
}

}  // namespace qv
