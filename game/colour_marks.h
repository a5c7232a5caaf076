#pragma once
// The colour-blind setting's symbols: every tile whose colour carries
// meaning gets a symbol of its colour drawn over it, so that no rule of play
// rests on telling colours apart. Drawing only: the symbols hang under one
// root object of their own ("ColourMarks") and follow the tiles they mark
// each frame; the tiles are only read.
//
//   red      a cross     the red blocks (patrolling, bouncing, red-blue while
//                        red and before it turns), red blinking blocks, red
//                        portals and red laser faces
//   blue     a ring      blue blinking blocks, red-blue blocks once blue,
//                        blue portals and blue laser faces
//   green    a triangle  green switches and the blocks they switch
//   orange   a square    orange switches and the blocks they switch
//
// A symbol takes the alpha of what it marks (a switched-off block's symbol
// is as faint as the block) but never falls below a floor, so that a faded
// block's colour still reads.
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

class Scene;
class SceneObject;
class SpriteAtlas;
class SpriteRenderer;

enum class ColourSymbol { Red, Blue, Green, Orange };

class ColourMarks {
public:
    static constexpr const char* RootName = "ColourMarks";
    static constexpr float SymbolSize = 0.56f;     // cells across over a tile
    static constexpr float FaceSymbolSize = 0.32f; // on a laser face
    static constexpr float MinAlpha = 0.55f;

    // The sprite that draws a symbol ("SymbolRed", ...).
    static std::string_view SpriteName(ColourSymbol symbol);

    // `atlas`: the block atlas (not owned).
    explicit ColourMarks(const SpriteAtlas* atlas) : atlas_(atlas) {}
    void SetAtlas(const SpriteAtlas* atlas) { atlas_ = atlas; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // Brings the symbols up to date with the scene's tiles (hides them all
    // when off).
    void Sync(Scene& scene);

    // How many symbols the last Sync showed.
    size_t ShownCount() const { return shown_; }

private:
    struct Mark {
        ColourSymbol symbol;
        Vec2 at;
        float size;
        float alpha;
    };
    void Collect(const SceneObject& object);
    SpriteRenderer& Visual(Scene& scene, size_t index);

    const SpriteAtlas* atlas_;
    bool enabled_ = false;
    SceneObject* root_ = nullptr;
    std::vector<SpriteRenderer*> visuals_;
    std::vector<Mark> marks_;
    size_t shown_ = 0;
};

}  // namespace qv
