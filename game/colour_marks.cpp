/*
 * Marks are gathered first and drawn second. Sync empties marks_, lets Collect walk the scene from
 * its roots and append one entry per symbol wanted, then pairs mark i with pooled renderer i from
 * Visual. The pool only grows, so a renderer may stand for a different tile from one frame to the
 * next and its place, sprite, size and colour are written again each time it is shown. root_ and
 * visuals_ point into the scene of the first enabled Sync, so later calls must pass that same
 * scene.
 */
#include "game/colour_marks.h"

#include <algorithm>
#include <array>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"
#include "tiles/blink.h"
#include "tiles/laser.h"
#include "tiles/portal.h"
#include "tiles/red.h"
#include "tiles/red_blue.h"
#include "tiles/red_bounce.h"
#include "tiles/transparent.h"
#include "tiles/transparent_switch.h"

namespace qv {

namespace {

// Over the tiles (orders 0 to 5), under the ball's trail and the ball.
constexpr int SymbolOrder = 6;
// How far from a laser's centre its face symbols sit, in cells.
constexpr float FaceOffset = 0.3f;
// The faces in the laser's unrotated frame: up, right, down, left.
constexpr std::array<Vec2, 4> FaceDirections = {Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, Vec2{0.0f, -1.0f},
                                                Vec2{-1.0f, 0.0f}};

// With no renderer to read, the mark counts as fully opaque.
float AlphaOf(const SpriteRenderer* sprite) { return sprite != nullptr ? sprite->GetColor().a : 1.0f; }

ColourSymbol Of(Transparent::Color c) { return c == Transparent::Color::Orange ? ColourSymbol::Orange : ColourSymbol::Green; }

Vec2 Centre(const SceneObject& object) {
    const Vec3 p = object.Position();
    return {p.x, p.y};
}

}  // namespace

std::string_view ColourMarks::SpriteName(ColourSymbol symbol) {
    switch (symbol) {
        case ColourSymbol::Red: return "SymbolRed";
        case ColourSymbol::Blue: return "SymbolBlue";
        case ColourSymbol::Green: return "SymbolGreen";
        case ColourSymbol::Orange: return "SymbolOrange";
    }
    // Reached only by a value outside the enum, since the switch handles its four names.
    return "SymbolRed";
}

// Appends the marks of one object and then of its children. An inactive object ends the walk for
// its whole subtree, and root_ is skipped so that the symbols are not searched for tiles.
void ColourMarks::Collect(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || &object == root_) return;
    const Vec2 at = Centre(object);
    auto addAt = [&](ColourSymbol symbol, float alpha, Vec2 where, float size) {
        marks_.push_back({symbol, where, size, alpha});
    };
    auto add = [&](ColourSymbol symbol, float alpha) { addAt(symbol, alpha, at, SymbolSize); };
    // The chain stops at the first component found, so an object is marked as one kind of tile
    // only, even if it carries several of these.
    if (const auto* t = object.GetComponent<Transparent>()) {
        add(Of(t->CurrentColor()), AlphaOf(t->fill));
    } else if (const auto* s = object.GetComponent<TransparentSwitch>()) {
        add(Of(s->CurrentColor()), 1.0f);
    } else if (const auto* rb = object.GetComponent<RedBlue>()) {
        // Before it is entered it shows no colour; it turns red, then blue.
        if (rb->CurrentState() == RedBlue::State::Blue) add(ColourSymbol::Blue, 1.0f);
        if (rb->CurrentState() == RedBlue::State::Changing || rb->CurrentState() == RedBlue::State::Red)
            add(ColourSymbol::Red, rb->FillAlpha());
    } else if (const auto* b = object.GetComponent<Blink>()) {
        // A BlinkRed counts as red whatever its BlinkColor says.
        const bool red = b->BlinkColor() == Blink::Color::Red || dynamic_cast<const BlinkRed*>(b) != nullptr;
        add(red ? ColourSymbol::Red : ColourSymbol::Blue, b->FillAlpha());
    } else if (object.GetComponent<Red>() != nullptr || object.GetComponent<RedBounce>() != nullptr) {
        add(ColourSymbol::Red, 1.0f);
    } else if (const auto* p = object.GetComponent<Portal>()) {
        add(p->PortalColor() == Portal::Color::Red ? ColourSymbol::Red : ColourSymbol::Blue, 1.0f);
    } else if (const auto* l = object.GetComponent<Laser>()) {
        // A laser gives up to four marks, one per coloured face. For an unturned, unscaled laser
        // at (3, 2), face 0 lands at (3, 2.3).
        for (int face = 0; face < 4; ++face) {
            const LaserColor c = l->FaceColor(face);
            if (c == LaserColor::None) continue;
            // The face turns and mirrors with the laser.
            const Vec2 where = object.TransformPoint(FaceDirections[static_cast<size_t>(face)] * FaceOffset);
            addAt(c == LaserColor::Red ? ColourSymbol::Red : ColourSymbol::Blue, 1.0f, where, FaceSymbolSize);
        }
    }
    // Children are visited even when the parent was marked, so nested tiles get symbols of their
    // own.
    for (size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i));
}

// Returns renderer `index`, first creating as many as are needed to reach it.
SpriteRenderer& ColourMarks::Visual(Scene& scene, size_t index) {
    while (visuals_.size() <= index) {
        SceneObject& o = scene.CreateObject("Symbol", root_);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetOrder(SymbolOrder);
        visuals_.push_back(&r);
    }
    return *visuals_[index];
}

void ColourMarks::Sync(Scene& scene) {
    // Until the setting is first turned on, no root object is made. Once it exists, a disabled
    // Sync carries on with an empty mark list, which hides what was shown before.
    if (root_ == nullptr) {
        if (!enabled_) return;
        root_ = &scene.CreateObject(RootName);
    }
    marks_.clear();
    if (enabled_) {
        for (size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i));
    }
    shown_ = 0;
    // Runs over the longer of the two lists. With 5 marks and 8 renderers, indices 5 to 7 have no
    // mark and are hidden; with 8 marks and 5 renderers, Visual makes the other 3.
    for (size_t i = 0; i < std::max(marks_.size(), visuals_.size()); ++i) {
        const Mark* m = i < marks_.size() ? &marks_[i] : nullptr;
        const Sprite* sprite =
            m != nullptr && atlas_ != nullptr ? atlas_->Find(SpriteName(m->symbol)) : nullptr;
        SpriteRenderer& r = Visual(scene, i);
        r.Object().SetActive(sprite != nullptr);
        if (sprite == nullptr) continue;
        // The mark's world point is written as a local position, which relies on root_ staying
        // unmoved, unturned and unscaled.
        r.Object().SetLocalPosition(m->at);
        r.SetSprite(sprite);
        r.SetSize({m->size, m->size});
        // A block faded to 0.2 gets a symbol at 0.55; one at 0.8 keeps 0.8.
        r.SetColor(Color::White().WithAlpha(std::max(MinAlpha, m->alpha)));
        ++shown_;
    }
}

}  // namespace qv
