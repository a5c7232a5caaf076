#include "game/play_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/renderer.h"
#include "engine/sprite/sprite_atlas.h"

namespace qv {

namespace {

constexpr Color PanelTint{1.0f, 1.0f, 1.0f, 0.97f};
constexpr Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color SoftText{0.86f, 0.9f, 0.97f, 1.0f};
constexpr Color Gold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color BandColor{0.03f, 0.035f, 0.07f, 1.0f};
constexpr Color BandEdge{0.35f, 0.42f, 0.6f, 1.0f};
constexpr Color OverlayEdge{1.0f, 0.84f, 0.25f, 0.9f};

// Widest column the side placement takes, and the margin it needs, in units.
constexpr float SideWidth = 3.6f;
constexpr float SideNeeds = 3.8f;
constexpr float AboveHeight = 0.9f;

// Font sizes in pixels; never below what a small phone window still reads.
int Px(float v) { return std::max(11, static_cast<int>(std::lround(v))); }

// The overlay's and banner's unit: a cell of the field, but on a narrow
// (portrait) window the width decides so that the text stays large.
float PanelUnit(float w, float h) { return std::min(h / 15.0f, w / 12.0f); }
// The start overlay's unit: as the panels', but no larger than a phone's
// cell on a big window, so that it stays a small panel over the field.
float OverlayUnit(float w, float h) { return std::min(PanelUnit(w, h), 34.0f); }

const Sprite* Usable(Renderer& renderer, const SpriteAtlas* atlas, const char* name) {
    const Sprite* s = atlas != nullptr ? atlas->Find(name) : nullptr;
    return s != nullptr && renderer.HasAtlas(*atlas) ? s : nullptr;
}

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

PlayHud::Placement PlayHud::Place(const Rect& screen, const Rect& field, float cell) {
    Placement p;
    const float u = std::max(1.0f, cell);
    // Letterboxed: room above the field for a bar in units of the field's width.
    const float au = std::clamp(field.width / 14.0f, u, 2.0f * u);
    const float above = field.y - screen.y;
    if (above >= (AboveHeight + 0.3f) * au) {
        p.mode = Mode::Above;
        p.unit = au;
        const float h = AboveHeight * au;
        p.bar = {field.x, field.y - h - 0.15f * au, field.width, h};
        return p;
    }
    const float margin = field.x - screen.x;
    if (margin >= SideNeeds * u) {
        p.mode = Mode::Side;
        p.unit = u;
        const float width = std::min(SideWidth * u, margin - 0.3f * u);
        p.bar = {screen.x + std::max(0.1f * u, margin - width - 0.15f * u), screen.y + 0.25f * u, width, 2.7f * u};
        return p;
    }
    p.mode = Mode::Band;
    p.unit = u;
    p.reservedTop = std::round(BandHeight(u));
    p.bar = {screen.x, 0.0f, screen.width, p.reservedTop};
    return p;
}

void PlayHud::DrawPanel(Renderer& renderer, const SpriteAtlas* ui, const Rect& rect, float unit) const {
    const Sprite* panel = Usable(renderer, ui, "PanelDark");
    if (panel != nullptr) {
        // The rounded corners keep about a third of a cell whatever the size.
        const float border = static_cast<float>(std::max(1, panel->border.left));
        renderer.DrawSpriteScreen(*panel, rect, PanelTint, SpriteDrawMode::Sliced, 0.4f * unit / border);
    } else {
        renderer.FillScreenRect(rect, Color{0.12f, 0.14f, 0.2f, 0.97f});
    }
}

void PlayHud::DrawLine(Renderer& renderer, const SpriteAtlas* block, const State& s, const Placement& p) const {
    const float u = p.unit;
    const Rect& bar = p.bar;
    const Sprite* star = Usable(renderer, block, "Star");
    const Sprite* deaths = Usable(renderer, block, "HudDeaths");
    const std::string stars = std::to_string(s.starsCollected) + " / " + std::to_string(s.starsTotal);
    const std::string time = FormatTime(s.complete ? s.completeTime : s.playTime);
    const std::string died = std::to_string(s.deaths);

    // One item: an icon (if any) and its text, from `x` at the middle `mid`.
    auto item = [&](const Sprite* icon, const std::string& text, float x, float mid, float size, Color colour) {
        if (icon != nullptr) {
            renderer.DrawSpriteScreen(*icon, {x, mid - 0.36f * size, 0.72f * size, 0.72f * size}, Color::White());
            x += 0.85f * size;
        }
        renderer.DrawTextScreen(text, FontChoice::Latin, Px(0.5f * size), {x, mid}, colour, TextAlign::Left,
                                TextVerticalAlign::Middle);
    };

    if (p.mode == Mode::Side) {
        // A column: stars, time and deaths one under the other.
        const float row = 0.8f * u;
        float mid = bar.y + 0.15f * u + 0.5f * row;
        item(star, stars, bar.x + 0.2f * u, mid, u, TextColor);
        mid += row;
        renderer.DrawTextScreen(time, FontChoice::Latin, Px(0.45f * u), {bar.x + 0.2f * u, mid}, SoftText,
                                TextAlign::Left, TextVerticalAlign::Middle);
        mid += row;
        item(deaths, died, bar.x + 0.2f * u, mid, u, TextColor);
        return;
    }
    // A row: stars at the left, time in the middle, deaths at the right.
    const float size = p.mode == Mode::Band ? bar.height / 0.78f : u;
    const float mid = bar.y + bar.height * 0.5f;
    const float pad = 0.35f * size;
    item(star, stars, bar.x + pad, mid, size, TextColor);
    renderer.DrawTextScreen(time, FontChoice::Latin, Px(0.5f * size), {bar.x + bar.width * 0.5f, mid}, SoftText,
                            TextAlign::Center, TextVerticalAlign::Middle);
    // The deaths from the right edge: the text's width is not known here, so
    // the icon sits a fixed room before the right-aligned number.
    const float right = bar.x + bar.width - pad;
    renderer.DrawTextScreen(died, FontChoice::Latin, Px(0.5f * size), {right, mid}, TextColor, TextAlign::Right,
                            TextVerticalAlign::Middle);
    if (deaths != nullptr) {
        const float room = 0.3f * size * static_cast<float>(std::max<size_t>(1, died.size())) + 0.25f * size;
        renderer.DrawSpriteScreen(*deaths, {right - room - 0.72f * size, mid - 0.36f * size, 0.72f * size, 0.72f * size},
                                  Color::White());
    }
}

Rect PlayHud::OverlayPanel(float w, float h, const State& s) {
    const float u = OverlayUnit(w, h);
    const float pw = std::min(12.0f * u, w * 0.94f);
    const float ph = 2.9f * u;
    Rect panel{(w - pw) * 0.5f, h - ph - 0.4f * u, pw, ph};
    // Never over the ball: it is what the player looks for first.
    if (s.ball.has_value()) {
        const Vec2 b = *s.ball;
        const bool under = b.x > panel.x - u && b.x < panel.Max().x + u && b.y > panel.y - u && b.y < panel.Max().y + u;
        if (under) panel.y = 1.4f * u;
    }
    return panel;
}

void PlayHud::DrawOverlay(Renderer& renderer, const SpriteAtlas* ui, const State& s) const {
    const auto w = static_cast<float>(renderer.Width());
    const auto h = static_cast<float>(renderer.Height());
    const float u = OverlayUnit(w, h);
    const Rect panel = OverlayPanel(w, h, s);
    DrawPanel(renderer, ui, panel, u);
    renderer.DrawScreenRect(panel, OverlayEdge);
    const float cx = panel.x + panel.width * 0.5f;
    std::string title = s.title.empty() ? std::string("Quorvel") : s.title;
    if (s.starsTotal > 0) {
        renderer.DrawTextScreen(title, FontChoice::Auto, Px(0.6f * u), {cx - 0.15f * u, panel.y + 0.5f * u}, TextColor,
                                TextAlign::Right, TextVerticalAlign::Middle);
        const std::string goal = "Collect " + std::to_string(s.starsTotal) + (s.starsTotal == 1 ? " star" : " stars");
        renderer.DrawTextScreen(goal, FontChoice::Latin, Px(0.45f * u), {cx + 0.15f * u, panel.y + 0.52f * u}, Gold,
                                TextAlign::Left, TextVerticalAlign::Middle);
    } else {
        renderer.DrawTextScreen(title, FontChoice::Auto, Px(0.6f * u), {cx, panel.y + 0.5f * u}, TextColor,
                                TextAlign::Center, TextVerticalAlign::Middle);
    }
    // The call to action breathes gently so that it catches the eye.
    const auto pulse = static_cast<float>(0.8 + 0.2 * std::cos(s.clock * 3.0));
    renderer.DrawTextScreen("Tap, click or press \xE2\x86\x90 \xE2\x86\x92 to start", FontChoice::Latin, Px(0.5f * u),
                            {cx, panel.y + 1.22f * u}, TextColor.WithAlpha(pulse), TextAlign::Center,
                            TextVerticalAlign::Middle);
    // The hint wraps inside the panel on a narrow window.
    renderer.DrawTextScreen("Hold a side to roll that way \xC2\xB7 tap twice quickly for the ability",
                            FontChoice::Latin, Px(0.36f * u), {cx, panel.y + 2.2f * u}, SoftText, TextAlign::Center,
                            TextVerticalAlign::Middle, static_cast<int>(panel.width - 0.6f * u));
}

void PlayHud::DrawComplete(Renderer& renderer, const SpriteAtlas* ui, const State& s) const {
    const auto w = static_cast<float>(renderer.Width());
    const auto h = static_cast<float>(renderer.Height());
    const float u = PanelUnit(w, h);
    const float pw = std::min(11.0f * u, w * 0.94f);
    const float ph = 3.9f * u;
    const Rect panel{(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
    DrawPanel(renderer, ui, panel, u);
    renderer.DrawScreenRect(panel, OverlayEdge);
    const float cx = w * 0.5f;
    renderer.DrawTextScreen("Level complete!", FontChoice::Latin, Px(0.9f * u), {cx, panel.y + 1.05f * u}, Gold,
                            TextAlign::Center, TextVerticalAlign::Middle);
    renderer.DrawTextScreen("Time " + FormatTime(s.completeTime), FontChoice::Latin, Px(0.6f * u),
                            {cx, panel.y + 2.1f * u}, TextColor, TextAlign::Center, TextVerticalAlign::Middle);
    renderer.DrawTextScreen("Enter: play again \xC2\xB7 Esc: quit", FontChoice::Latin, Px(0.38f * u),
                            {cx, panel.y + 3.05f * u}, SoftText, TextAlign::Center, TextVerticalAlign::Middle);
}

void PlayHud::Draw(Renderer& renderer, const SpriteAtlas* ui, const SpriteAtlas* block, const State& s,
                   const Placement& p) const {
    if (p.mode == Mode::Band) {
        renderer.FillScreenRect(p.bar, BandColor);
        renderer.FillScreenRect({p.bar.x, p.bar.Max().y - 1.0f, p.bar.width, 1.0f}, BandEdge);
    } else {
        DrawPanel(renderer, ui, p.bar, 0.6f * p.unit);
    }
    DrawLine(renderer, block, s, p);
    if (s.overlay) DrawOverlay(renderer, ui, s);
    if (s.complete) DrawComplete(renderer, ui, s);
}

}  // namespace qv
