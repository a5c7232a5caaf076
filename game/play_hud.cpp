/*
 * Lays out and draws the play screen's text and panels from a plain State, in screen pixels.
 * Place() first turns the field's rectangle into a Placement; the caller takes its reservedTop off
 * the field's view and hands the Placement back to Draw(). Geometry is kept apart from drawing:
 * DrawLine() and DrawOverlay() get their rectangles from LayOutItems() and OverlayPanel(), and
 * both sides must work with the same unit and font sizes. The class has no fields, so nothing
 * carries over from one frame to the next.
 */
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

// A null atlas, an unknown name and an atlas this renderer does not hold all give null, so callers
// need one test before they draw. `atlas` is dereferenced only once a sprite was found in it.
const Sprite* Usable(Renderer& renderer, const SpriteAtlas* atlas, const char* name) {
    const Sprite* s = atlas != nullptr ? atlas->Find(name) : nullptr;
    return s != nullptr && renderer.HasAtlas(*atlas) ? s : nullptr;
}

}  // namespace

std::string PlayHud::FormatTime(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, becomes zero along with
    // negative times.
    if (!(seconds > 0.0)) seconds = 0.0;
    char text[32];
    if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else {
        const auto minutes = static_cast<int>(seconds / 60.0);
        // The seconds are padded to five characters: 62.5 gives 1 minute and a rest of 2.5, shown
        // as "1:02.50".
        std::snprintf(text, sizeof text, "%d:%05.2f", minutes, seconds - 60.0 * minutes);
    }
    return text;
}

// Tries Above, then Side, and falls back to Band, the one mode that sets reservedTop. A `cell`
// below one pixel counts as one, which keeps the unit positive.
PlayHud::Placement PlayHud::Place(const Rect& screen, const Rect& field, float cell, const Inset& inset) {
    Placement p;
    const float u = std::max(1.0f, cell);
    // A row keeps the inset's ends free where it reaches into the corners.
    auto row = [&inset](Placement& placement) {
        // Only a bar that starts above inset.top gives way to the corners. The left inset counts
        // from x = 0, the right one from the bar's own end: with a left inset of 80, a bar at x =
        // 50 starts its row at 80. The row's width never turns negative, however large the insets
        // are.
        const bool corners = placement.bar.y < inset.top;
        placement.rowLeft = placement.bar.x + (corners ? std::max(0.0f, inset.left - placement.bar.x) : 0.0f);
        const float right = placement.bar.Max().x;
        placement.rowRight = std::max(placement.rowLeft, right - (corners ? inset.right : 0.0f));
    };
    // Letterboxed: room above the field for a bar in units of the field's width.
    const float au = std::clamp(field.width / 14.0f, u, 2.0f * u);
    const float above = field.y - screen.y;
    // The 0.3 covers the gap of 0.15 below the bar and as much above it. For a field 560 wide with
    // u = 30, au is 40, so 48 pixels are needed; with the field at y = 100 the bar is 36 high and
    // starts at 58.
    if (above >= (AboveHeight + 0.3f) * au) {
        p.mode = Mode::Above;
        p.unit = au;
        const float h = AboveHeight * au;
        p.bar = {field.x, field.y - h - 0.15f * au, field.width, h};
        row(p);
        return p;
    }
    const float margin = field.x - screen.x;
    if (margin >= SideNeeds * u) {
        p.mode = Mode::Side;
        p.unit = u;
        // At u = 40 a margin of 152 just suffices: the width is min(144, 140) = 140 and x is 6,
        // which leaves 6 pixels on both sides. In a wider margin the column stays next to the
        // field rather than at the screen's edge.
        const float width = std::min(SideWidth * u, margin - 0.3f * u);
        p.bar = {screen.x + std::max(0.1f * u, margin - width - 0.15f * u), screen.y + 0.25f * u, width, 2.7f * u};
        // Below the corner's controls when the column is under them.
        if (p.bar.x < inset.left) p.bar.y = std::max(p.bar.y, inset.top + 0.15f * u);
        p.rowLeft = p.bar.x;
        p.rowRight = p.bar.Max().x;
        return p;
    }
    p.mode = Mode::Band;
    p.unit = u;
    // The bar and the strip cut from the field's view share this rounded height, so they meet
    // exactly; u = 30 gives 22.5, rounded to 23. The bar starts at y = 0, not at screen.y, because
    // the view is cut from the top of the whole target.
    p.reservedTop = std::round(BandHeight(u));
    p.bar = {screen.x, 0.0f, screen.width, p.reservedTop};
    row(p);
    return p;
}

// Measures the same strings that DrawLine() draws. A change to a text or a font size in one of the
// two must be made in the other, or the rectangles no longer match the picture.
PlayHud::Items PlayHud::LayOutItems(Renderer& renderer, const State& s, const Placement& p) {
    const std::string stars = std::to_string(s.starsCollected) + " / " + std::to_string(s.starsTotal);
    const std::string time = FormatTime(s.complete ? s.completeTime : s.playTime);
    const std::string died = std::to_string(s.deaths);
    auto width = [&renderer](const std::string& text, int px) {
        int w = 0;
        int h = 0;
        // When measuring fails or yields no width, 0.6 of the font size per byte stands in: "3 /
        // 10" at 20 pixels counts as 72.
        if (renderer.Text().Measure(text, FontChoice::Latin, px, w, h) && w > 0) return static_cast<float>(w);
        return 0.6f * static_cast<float>(px) * static_cast<float>(text.size());
    };
    // An item: its icon (0.72 of the size, then a gap) and its text at `px`.
    auto item = [&](float x, float mid, float size, const std::string& text, int px, bool icon) {
        const float iconRoom = icon ? 0.85f * size : 0.0f;
        const float h = std::max(0.72f * size, 1.2f * static_cast<float>(px));
        return Rect{x, mid - 0.5f * h, iconRoom + width(text, px), h};
    };
    Items items;
    const float u = p.unit;
    const Rect& bar = p.bar;
    if (p.mode == Mode::Side) {
        // Three rows of 0.8 after a gap of 0.15 end at 2.55, which leaves the same gap below in
        // the column's height of 2.7 units.
        const float row = 0.8f * u;
        float mid = bar.y + 0.15f * u + 0.5f * row;
        items.stars = item(bar.x + 0.2f * u, mid, u, stars, Px(0.5f * u), true);
        mid += row;
        items.time = item(bar.x + 0.2f * u, mid, u, time, Px(0.45f * u), false);
        mid += row;
        items.deaths = item(bar.x + 0.2f * u, mid, u, died, Px(0.5f * u), true);
        return items;
    }
    // A row: stars at its left, time in its middle, deaths at its right.
    const float size = p.mode == Mode::Band ? bar.height / 0.78f : u;
    const float mid = bar.y + bar.height * 0.5f;
    const float pad = 0.35f * size;
    const int px = Px(0.5f * size);
    items.stars = item(p.rowLeft + pad, mid, size, stars, px, true);
    items.time = item(0.0f, mid, size, time, px, false);
    // The item is built at x = 0 first because its width is needed to centre it: 60 wide in a row
    // from 80 to 480, it starts at 250. The deaths are set against the right end in the same way.
    items.time.x = 0.5f * (p.rowLeft + p.rowRight) - 0.5f * items.time.width;
    items.deaths = item(0.0f, mid, size, died, px, true);
    items.deaths.x = p.rowRight - pad - items.deaths.width;
    return items;
}

void PlayHud::DrawPanel(Renderer& renderer, const SpriteAtlas* ui, const Rect& rect, float unit) const {
    const Sprite* panel = Usable(renderer, ui, "PanelDark");
    if (panel != nullptr) {
        // The rounded corners keep about a third of a cell whatever the size.
        const float border = static_cast<float>(std::max(1, panel->border.left));
        // The factor brings the border to 0.4 of the unit: a border of 20 at unit 30 gives 12 / 20
        // = 0.6. The lower limit of 1 above prevents a division by zero for a sprite without a
        // border.
        renderer.DrawSpriteScreen(*panel, rect, PanelTint, SpriteDrawMode::Sliced, 0.4f * unit / border);
    } else {
        renderer.FillScreenRect(rect, Color{0.12f, 0.14f, 0.2f, 0.97f});
    }
}

void PlayHud::DrawLine(Renderer& renderer, const SpriteAtlas* block, const State& s, const Placement& p) const {
    const float u = p.unit;
    const Sprite* star = Usable(renderer, block, "Star");
    const Sprite* deaths = Usable(renderer, block, "HudDeaths");
    const Items items = LayOutItems(renderer, s, p);
    // Must equal the size LayOutItems() works with. A band 23 pixels high gives about 29.5, so its
    // icons are about 21 pixels and fit inside the bar.
    const float size = p.mode == Mode::Side ? u : p.mode == Mode::Band ? p.bar.height / 0.78f : u;
    // One item: its icon (if any) at the left of its rectangle, then its text.
    auto item = [&](const Sprite* icon, const std::string& text, const Rect& at, int px, Color colour) {
        float x = at.x;
        const float mid = at.y + 0.5f * at.height;
        if (icon != nullptr) {
            renderer.DrawSpriteScreen(*icon, {x, mid - 0.36f * size, 0.72f * size, 0.72f * size}, Color::White());
        }
        // Applied even when the sprite is missing, since LayOutItems() reserves the icon's room
        // regardless.
        x += 0.85f * size;
        renderer.DrawTextScreen(text, FontChoice::Latin, px, {x, mid}, colour, TextAlign::Left,
                                TextVerticalAlign::Middle);
    };
    const int px = Px(0.5f * size);
    item(star, std::to_string(s.starsCollected) + " / " + std::to_string(s.starsTotal), items.stars, px, TextColor);
    const std::string time = FormatTime(s.complete ? s.completeTime : s.playTime);
    // The time has no icon room in its rectangle, so it is drawn directly instead of through
    // `item`, which would shift it to the right.
    const float timeMid = items.time.y + 0.5f * items.time.height;
    renderer.DrawTextScreen(time, FontChoice::Latin, p.mode == Mode::Side ? Px(0.45f * u) : px,
                            {items.time.x, timeMid}, SoftText, TextAlign::Left, TextVerticalAlign::Middle);
    item(deaths, std::to_string(s.deaths), items.deaths, px, TextColor);
}

Rect PlayHud::OverlayPanel(float w, float h, const State& s) {
    const float u = OverlayUnit(w, h);
    const float pw = std::min(12.0f * u, w * 0.94f);
    const float ph = 2.9f * u;
    Rect panel{(w - pw) * 0.5f, h - ph - 0.4f * u, pw, ph};
    // Never over the ball: it is what the player looks for first.
    if (s.ball.has_value()) {
        const Vec2 b = *s.ball;
        // Tests the panel grown by one unit on each side, so a ball whose centre lies just outside
        // still moves it. Without a ball position the panel stays low.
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
    // Title and goal share one line, the title ending 0.15 units left of the centre and the goal
    // starting as far right of it. Without stars there is no goal, and the title is centred alone.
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
    // `pulse` runs from 0.6 to 1.0, so the text never fades out; one cycle takes 2π / 3, about 2.1
    // seconds of `clock`.
    renderer.DrawTextScreen("Tap, click or press \xE2\x86\x90 \xE2\x86\x92 to start", FontChoice::Latin, Px(0.5f * u),
                            {cx, panel.y + 1.22f * u}, TextColor.WithAlpha(pulse), TextAlign::Center,
                            TextVerticalAlign::Middle);
    // The hint wraps inside the panel on a narrow window.
    renderer.DrawTextScreen("Hold a side to roll that way \xC2\xB7 tap twice quickly for the ability",
                            FontChoice::Latin, Px(0.36f * u), {cx, panel.y + 2.2f * u}, SoftText, TextAlign::Center,
                            TextVerticalAlign::Middle, static_cast<int>(panel.width - 0.6f * u));
}

// Uses PanelUnit() without the overlay's limit of 34, so the banner grows with the window: at 1200
// × 900 the unit is 60 and the panel 660 × 234.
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
        // The edge takes the last pixel row inside the bar, so it stays within reservedTop and off
        // the field.
        renderer.FillScreenRect({p.bar.x, p.bar.Max().y - 1.0f, p.bar.width, 1.0f}, BandEdge);
    } else {
        // The smaller unit affects only the corners, 0.24 of the line's unit here, as the bar is
        // much lower than the other panels.
        DrawPanel(renderer, ui, p.bar, 0.6f * p.unit);
    }
    DrawLine(renderer, block, s, p);
    // Drawn after the line, and the banner last, so that each covers what it overlaps.
    if (s.overlay) DrawOverlay(renderer, ui, s);
    if (s.complete) DrawComplete(renderer, ui, s);
}

}  // namespace qv
