#pragma once
// The play screen's interface, drawn in screen pixels and scaled with the
// window's height (a cell of the play field is the unit), so that it reads
// alike on a phone-sized and a desktop window: the heads-up line (stars
// collected and play time), the start overlay and the completion banner.
#include <string>

#include "engine/sprite/rect.h"

namespace qv {

class Renderer;
class SpriteAtlas;

class PlayHud {
public:
    struct State {
        std::string title;
        int starsTotal = 0;
        int starsCollected = 0;
        double playTime = 0.0;
        bool overlay = false;
        bool complete = false;
        double completeTime = 0.0;
        double clock = 0.0;  // real seconds, for the overlay's gentle pulse
    };

    // `ui` and `block` may be null: panels then fall back to plain shapes.
    void Draw(Renderer& renderer, const SpriteAtlas* ui, const SpriteAtlas* block, const State& state) const;

    // "12.34 s" or "1:02.50" from a minute on.
    static std::string FormatTime(double seconds);

private:
    void DrawPanel(Renderer& renderer, const SpriteAtlas* ui, const Rect& rect, float unit) const;
};

}  // namespace qv
