#pragma once
// The play screen's interface, drawn in screen pixels and scaled with the
// window (a cell of the play field is the unit), so that it reads alike on a
// phone-sized and a desktop window: the heads-up line (stars collected, play
// time, deaths), the start overlay and the completion banner.
//
// The heads-up line never covers the field. Place() picks where it goes for
// a screen and the field's rectangle on it:
//   Above    the field is letterboxed (a portrait window): a bar just above it
//   Side     the margin left of the field is wide enough: a column in it
//   Band     otherwise a band along the top of the screen, which the shell
//            keeps clear by drawing the field below it
// An inset keeps the ends of the line free for controls drawn over it (the
// hosted game's back, pause and restart buttons in the top corners): a row
// lays its items out between the insets, a column starts below them.
// The start overlay is a compact panel low on the screen (moved to the top
// when the ball would be under it), over an undimmed field.
#include <optional>
#include <string>

#include "engine/math/vec.h"
#include "engine/sprite/rect.h"

namespace qv {

class Renderer;
class SpriteAtlas;

// Pixels the heads-up line keeps free: `left` and `right` at the ends of a
// row that reaches `top` from the screen's top, `top` above a column in the
// left margin.
struct PlayHudInset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

class PlayHud {
public:
    struct State {
        std::string title;
        int starsTotal = 0;
        int starsCollected = 0;
        double playTime = 0.0;
        int deaths = 0;
        bool overlay = false;
        bool complete = false;
        double completeTime = 0.0;
        double clock = 0.0;  // real seconds, for the overlay's gentle pulse
        // Where the ball is drawn on the screen, if it is.
        std::optional<Vec2> ball;
    };

    enum class Mode { Above, Side, Band };
    using Inset = PlayHudInset;
    struct Placement {
        Mode mode = Mode::Band;
        Rect bar;           // the heads-up line's rectangle, in screen pixels
        float unit = 24.0f; // its unit (pixels)
        // Pixels at the top of the screen that the field must leave clear.
        float reservedTop = 0.0f;
        // Where a row's items go: the bar less the inset's ends.
        float rowLeft = 0.0f;
        float rowRight = 0.0f;
    };
    // The screen rectangles of the line's items as drawn (text included).
    struct Items {
        Rect stars;
        Rect time;
        Rect deaths;
    };

    // The band's height for a screen whose field cells are `cell` pixels.
    static float BandHeight(float cell) { return 0.75f * cell; }
    // Where the heads-up line goes on a `screen` (its safe part) when the
    // field fills `field` (both in screen pixels) and its cells are `cell`
    // pixels across.
    static Placement Place(const Rect& screen, const Rect& field, float cell, const Inset& inset = {});
    // Where the heads-up line's items are drawn for a state and a placement.
    static Items LayOutItems(Renderer& renderer, const State& state, const Placement& placement);

    // `ui` and `block` may be null: panels then fall back to plain shapes.
    void Draw(Renderer& renderer, const SpriteAtlas* ui, const SpriteAtlas* block, const State& state,
              const Placement& placement) const;
    // The start overlay's panel for a screen (width × height pixels) and a state.
    static Rect OverlayPanel(float width, float height, const State& state);

    // "12.34 s" or "1:02.50" from a minute on.
    static std::string FormatTime(double seconds);

private:
    void DrawPanel(Renderer& renderer, const SpriteAtlas* ui, const Rect& rect, float unit) const;
    void DrawLine(Renderer& renderer, const SpriteAtlas* block, const State& s, const Placement& p) const;
    void DrawOverlay(Renderer& renderer, const SpriteAtlas* ui, const State& s) const;
    void DrawComplete(Renderer& renderer, const SpriteAtlas* ui, const State& s) const;
};

}  // namespace qv
