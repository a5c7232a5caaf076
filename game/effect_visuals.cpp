/*
 * Sync walks the scene depth first, and Visit copies the data of each active effect into renderers
 * on that effect's own children. Those children are found again by name on each visit instead of
 * being remembered here, so they belong to the scene along with their effect. Only the set of
 * names already reported missing carries meaning from one Sync to the next; found_ is scratch
 * space.
 */
#include "game/effect_visuals.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/animation_effect.h"
#include "fx/effect_sprite.h"
#include "fx/particle_effect.h"
#include "fx/path_line_renderer.h"
#include "fx/sprites.h"

namespace qv {

void EffectVisuals::Sync(Scene& scene) {
    lastCount_ = 0;
    for (size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.Root(i));
}

// An inactive object hides its subtree from the walk. One object is drawn as a single kind of
// effect, tested in the order particles, animation, line.
void EffectVisuals::Visit(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* particles = object.GetComponent<ParticleEffect>()) {
        const ParticleSystem& system = particles->GetParticleSystem();
        const ParticleSettings& settings = system.Settings();
        const Sprite* sprite = Resolve(settings.sprite);
        const std::vector<Particle>& list = system.Particles();
        // This refers to found_, which the next Visuals call overwrites, so it must be finished
        // with before the walk goes down to the children.
        std::vector<SpriteRenderer*>& visuals = Visuals(object, list.size());
        for (size_t n = 0; n < visuals.size(); ++n) {
            SpriteRenderer& r = *visuals[n];
            SceneObject& child = r.Object();
            // Visuals beyond the particle count (its settings shrank) stay hidden.
            const Particle* p = n < list.size() ? &list[n] : nullptr;
            const bool shown = p != nullptr && p->alive && p->size > 0.0f && p->color.a > 0.0f && sprite != nullptr;
            child.SetActive(shown);
            if (!shown) continue;
            child.SetLocalPosition(p->position);
            r.SetSprite(sprite);
            r.SetSize({p->size, p->size});
            r.ClearPivot();
            r.SetColor(p->color);
            r.SetOrder(settings.order);
            r.SetDrawMode(SpriteDrawMode::Simple);
        }
        // Counts the effect even when none of its particles could be shown.
        ++lastCount_;
    } else if (auto* animation = object.GetComponent<AnimationEffect>()) {
        Apply(*Visuals(object, 1).front(), animation->CurrentSprite());
        ++lastCount_;
    } else if (auto* line = object.GetComponent<PathLineRenderer>()) {
        Apply(*Visuals(object, 1).front(), line->SpriteRenderer());
        ++lastCount_;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        // The drawn children are output, not effects, so the walk passes over them.
        if (child.Name() != VisualName) Visit(child);
    }
}

// Reuses the children named VisualName and adds what is lacking: with 3 present and 5 wanted, 2
// are made. Surplus ones are returned too, so that the caller can hide them.
std::vector<SpriteRenderer*>& EffectVisuals::Visuals(SceneObject& owner, size_t count) {
    found_.clear();
    for (size_t c = 0; c < owner.ChildCount(); ++c) {
        SceneObject& child = owner.Child(c);
        if (child.Name() == VisualName) found_.push_back(child.GetComponent<SpriteRenderer>());
    }
    while (found_.size() < count) {
        SceneObject& made = owner.GetScene()->CreateObject(VisualName, &owner);
        found_.push_back(&made.AddComponent<SpriteRenderer>());
    }
    return found_;
}

void EffectVisuals::Apply(SpriteRenderer& r, const EffectSprite& s) {
    SceneObject& child = r.Object();
    const Sprite* sprite = Resolve(s.sprite);
    const bool shown = sprite != nullptr && s.color.a > 0.0f && s.size.x > 0.0f && s.size.y > 0.0f;
    child.SetActive(shown);
    if (!shown) return;
    // The child sits at its owner's origin with unit scale; the effect's extent comes from SetSize
    // and only its turn goes into the transform.
    child.SetLocalTransform(Vec3{0.0f, 0.0f, 0.0f}, s.rotation, Vec2::One());
    r.SetSprite(sprite);
    r.SetSize(s.size);
    r.SetPivot(s.pivot);
    r.SetColor(s.color);
    r.SetOrder(s.order);
    r.SetDrawMode(s.drawMode == EffectDrawMode::Sliced ? SpriteDrawMode::Sliced : SpriteDrawMode::Simple);
}

const Sprite* EffectVisuals::Resolve(const std::string& name) {
    if (name.empty()) return nullptr;
    const Sprite* sprite = Sprites::Get(name);
    // The insertion succeeds only the first time a name is seen, which keeps the warning from
    // repeating every frame.
    if (sprite == nullptr && missing_.insert(name).second) {
        Log::Warningf("Effect sprite not in the block atlas : ", name);
    }
    return sprite;
}

}  // namespace qv
