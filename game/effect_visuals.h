#pragma once
// Draws the pooled effects: the effect components keep what they show as
// plain data (particles, an animated sprite, a path piece), and this turns
// that data into sprite renderers on child objects of each live effect, once
// per frame before drawing, so that effects are sorted with every other
// sprite by their order.
//
//   ParticleEffect     one child per particle: at the particle's local
//                      position, its size and colour; hidden while not alive
//   AnimationEffect    one child with the animated pose (size, turn, alpha)
//   PathLineRenderer   one child with the piece's sliced sprite
//
// Sprite names are resolved in the block atlas through the scene's Sprites
// instance; a name the atlas lacks draws nothing and is logged once.
#include <set>
#include <string>
#include <vector>

namespace qv {

class Scene;
class SceneObject;
class SpriteRenderer;
struct EffectSprite;

class EffectVisuals {
public:
    // The name of the child objects that carry the drawn sprites.
    static constexpr const char* VisualName = "EffectVisual";

    // Brings every active effect of `scene` up to date.
    void Sync(Scene& scene);

    // How many effects the last Sync drew.
    size_t LastCount() const { return lastCount_; }

private:
    void Visit(SceneObject& object);
    // The owner's visuals in child order, at least `count` of them.
    std::vector<SpriteRenderer*>& Visuals(SceneObject& owner, size_t count);
    void Apply(SpriteRenderer& renderer, const EffectSprite& sprite);
    const struct Sprite* Resolve(const std::string& name);

    std::set<std::string, std::less<>> missing_;
    std::vector<SpriteRenderer*> found_;
    size_t lastCount_ = 0;
};

}  // namespace qv
