#include "game/play_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/renderer.h"
#include "engine/sprite/sprite_atlas.h"

namespace qv {

namespace {

constexpr Color PanelTint{1.0f, 1.0f, 1.0f, 0.94f};
constexpr Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color SoftText{0.78f, 0.83f, 0.92f, 1.0f};
constexpr Color Gold{1.0f, 0.84f, 0.25f, 1.0f};

// Font sizes in pixels; never below what a small phone window still reads.
int Px(float v) { return std::max(11, static_cast<int>(std::lround(v))); }

}  // namespace

std::string PlayHud::FormatTime(double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    char text[32];
    if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else {
        const auto minutes = static_cast<int>(seconds / 60.0);
        std::snprintf(text, sizeof text, "%d:%05.2f", minutes, seconds - 60.0 * minutes);
    }
    return text;
}

void PlayHud::DrawPanel(Renderer& renderer, const SpriteAtlas* ui, const Rect& rect, float unit) const {
    const Sprite* panel = ui != nullptr ? ui->Find("PanelDark") : nullptr;
    if (panel != nullptr && renderer.HasAtlas(*ui)) {
        // The rounded corners keep about a third of a cell whatever the size.
        const float border = static_cast<float>(std::max(1, panel->border.left));
        renderer.DrawSpriteScreen(*panel, rect, PanelTint, SpriteDrawMode::Sliced, 0.4f * unit / border);
    } else {
        renderer.FillScreenRect(rect, Color{0.12f, 0.14f, 0.2f, 0.94f});
    }
}

void PlayHud::Draw(Renderer& renderer, const SpriteAtlas* ui, const SpriteAtlas* block, const State& s) const {
    const auto w = static_cast<float>(renderer.Width());
    const auto h = static_cast<float>(renderer.Height());
    // One cell of the default field: 15 rows high, at least 25 columns across.
    const float u = std::min(h / 15.0f, w / 25.0f);

    // Heads-up line: stars and time, top left.
    if (s.starsTotal > 0 || s.playTime > 0.0) {
        const Rect pill{0.3f * u, 0.25f * u, 5.6f * u, 0.9f * u};
        DrawPanel(renderer, ui, pill, 0.6f * u);
        float x = pill.x + 0.3f * u;
        const float mid = pill.y + pill.height * 0.5f;
        const Sprite* star = block != nullptr ? block->Find("Star") : nullptr;
        if (star != nullptr && renderer.HasAtlas(*block)) {
            renderer.DrawSpriteScreen(*star, {x, mid - 0.33f * u, 0.66f * u, 0.66f * u}, Color::White());
            x += 0.8f * u;
        }
        const std::string stars = std::to_string(s.starsCollected) + " / " + std::to_string(s.starsTotal);
        renderer.DrawTextScreen(stars, FontChoice::Latin, Px(0.5f * u), {x, mid}, TextColor, TextAlign::Left,
                                TextVerticalAlign::Middle);
        renderer.DrawTextScreen(FormatTime(s.complete ? s.completeTime : s.playTime), FontChoice::Latin, Px(0.5f * u),
                                {pill.x + pill.width - 0.3f * u, mid}, SoftText, TextAlign::Right,
                                TextVerticalAlign::Middle);
    }

    if (s.overlay) {
        renderer.FillScreenRect({0.0f, 0.0f, w, h}, Color{0.02f, 0.03f, 0.08f, 0.45f});
        const float pw = std::min(13.0f * u, w * 0.92f);
        const float ph = 4.6f * u;
        const Rect panel{(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
        DrawPanel(renderer, ui, panel, u);
        const float cx = w * 0.5f;
        const std::string title = s.title.empty() ? std::string("Quorvel") : s.title;
        renderer.DrawTextScreen(title, FontChoice::Auto, Px(0.85f * u), {cx, panel.y + 1.1f * u}, TextColor,
                                TextAlign::Center, TextVerticalAlign::Middle);
        if (s.starsTotal > 0) {
            const std::string goal = "Collect " + std::to_string(s.starsTotal) + (s.starsTotal == 1 ? " star" : " stars");
            renderer.DrawTextScreen(goal, FontChoice::Latin, Px(0.45f * u), {cx, panel.y + 2.0f * u}, Gold,
                                    TextAlign::Center, TextVerticalAlign::Middle);
        }
        // The call to action breathes gently so that it catches the eye.
        const auto pulse = static_cast<float>(0.75 + 0.25 * std::cos(s.clock * 3.0));
        renderer.DrawTextScreen("Tap, click or press \xE2\x86\x90 \xE2\x86\x92 to start", FontChoice::Latin,
                                Px(0.5f * u), {cx, panel.y + 2.95f * u}, TextColor.WithAlpha(pulse), TextAlign::Center,
                                TextVerticalAlign::Middle);
        renderer.DrawTextScreen("Hold a side to roll that way \xC2\xB7 tap twice quickly for the ability",
                                FontChoice::Latin, Px(0.36f * u), {cx, panel.y + 3.8f * u}, SoftText, TextAlign::Center,
                                TextVerticalAlign::Middle);
    }

    if (s.complete) {
        const float pw = std::min(11.0f * u, w * 0.92f);
        const float ph = 3.9f * u;
        const Rect panel{(w - pw) * 0.5f, 1.6f * u, pw, ph};
        DrawPanel(renderer, ui, panel, u);
        const float cx = w * 0.5f;
        renderer.DrawTextScreen("Level complete!", FontChoice::Latin, Px(0.9f * u), {cx, panel.y + 1.05f * u}, Gold,
                                TextAlign::Center, TextVerticalAlign::Middle);
        renderer.DrawTextScreen("Time " + FormatTime(s.completeTime), FontChoice::Latin, Px(0.6f * u),
                                {cx, panel.y + 2.1f * u}, TextColor, TextAlign::Center, TextVerticalAlign::Middle);
        renderer.DrawTextScreen("Enter: play again \xC2\xB7 Esc: quit", FontChoice::Latin, Px(0.38f * u),
                                {cx, panel.y + 3.05f * u}, SoftText, TextAlign::Center, TextVerticalAlign::Middle);
    }
}

}  // namespace qv
