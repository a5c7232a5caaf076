/*
 * Holds what each preview kind does with a cell's direction, colour and properties. Each Bind
 * first calls the base, which links the rotate target, then finds the kind's images by name; a
 * part that is not found stays null and is skipped. Kinds that show a property repaint an image or
 * swap its sprite at once, so a stored value handed over after the default replaces it. The switch
 * instead collects its state and draws it in OnComplete.
 */
#include "online/preview/preview_tile_kinds.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "mapdata/color_table.h"
#include "tiles/base_item.h"
#include "tiles/color_block.h"
#include "tiles/laser.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

namespace {

// Accepting null here lets the setters paint parts a template does not have.
void Paint(Image* image, Color c) {
    if (image != nullptr) image->SetColor(c);
}
void Show(Image* image, std::string_view sprite) {
    if (image != nullptr) image->SetSpriteName(std::string(sprite));
}

}  // namespace

// ---- Blackhole -----------------------------------------------------------

void PreviewTileBlackhole::Bind() {
    PreviewTile::Bind();
    shape = FindImage("iconSprite");
}

void PreviewTileBlackhole::SetProperty(Property property, double value) {
    if (property != Property::Shape) return;
    // For a Blackhole, 0 gives BlackholeRectangle and any other value BlackholeCircle.
    std::string sprite = kind_;
    sprite.append(value == 0.0 ? "Rectangle" : "Circle");
    Show(shape, sprite);
}

// ---- Blink ---------------------------------------------------------------

void PreviewTileBlink::Bind() {
    PreviewTile::Bind();
    image = FindImage("borderSprite");
}

void PreviewTileBlink::SetProperty(Property property, double value) {
    // Any value but 0 gives pure red, set here as a literal and not taken from ColorTable.
    if (property == Property::Color) Paint(image, value == 0.0 ? ColorTable::Blue : Color{1.0f, 0.0f, 0.0f, 1.0f});
}

// ---- Color ---------------------------------------------------------------

void PreviewTileColor::Bind() {
    PreviewTile::Bind();
    main = FindImage("mainSprite");
    top = FindImage("topSprite");
    bottom = FindImage("bottomSprite");
}

// Turns the whole preview, so the base and its rotate target are not used.
void PreviewTileColor::SetDirection(Vec2i direction) { Object().SetLocalRotation(AngleOf(direction)); }

void PreviewTileColor::SetColor(Color c) {
    // A colour with zero alpha counts as no colour: the parts keep what they show.
    if (c.a <= 0.0f) return;
    Paint(main, c);
    Paint(top, ColorBlock::TopShade(c));
    Paint(bottom, ColorBlock::BottomShade(c));
}

void PreviewTileColor::SetProperty(Property property, double value) {
    if (property != Property::Color) return;
    // The value is cut to a whole palette index, so 2.9 reads palette 2. The viewer hands over
    // properties after the colour, so a palette found here replaces the shades SetColor derived,
    // while an empty one leaves them.
    const auto palette = ColorTable::GetClassic(static_cast<int>(value));
    if (palette.empty()) return;
    Paint(main, ColorTable::Convert(palette[0]));
    // Entries are main, top and bottom in that order; a palette of two colours leaves the bottom
    // white.
    Paint(top, palette.size() >= 2 ? ColorTable::Convert(palette[1]) : Color::White());
    Paint(bottom, palette.size() >= 3 ? ColorTable::Convert(palette[2]) : Color::White());
}

// ---- Item ----------------------------------------------------------------

void PreviewTileItem::Bind() {
    PreviewTile::Bind();
    image = FindImage("spriteRenderer");
}

// The property is not checked: any value handed over is read as an ability number, and the last
// one decides the sprite.
void PreviewTileItem::SetProperty(Property /*property*/, double value) {
    if (image == nullptr) return;
    const auto ability = static_cast<int32_t>(value);
    image->SetSpriteName(std::string(BaseItem::AbilityName(ability)));
    Color c = image->GetColor();
    // Ability 4 is shown half transparent. Others set the alpha back to 1, which matters when a
    // default of 4 is followed by a stored ability of another number.
    c.a = ability == 4 ? 0.5f : 1.0f;
    image->SetColor(c);
}

// ---- Jump ----------------------------------------------------------------

void PreviewTileJump::Bind() {
    PreviewTile::Bind();
    body = FindImage("borderSprite");
}

void PreviewTileJump::SetProperty(Property property, double value) {
    if (property == Property::Destructible) Show(body, value == 0.0 ? "BlueBody" : "DestructibleBlueBody");
}

// ---- Laser ---------------------------------------------------------------

void PreviewTileLaser::Bind() {
    PreviewTile::Bind();
    pointTransform = FindPart("Point");
    point = FindImage("pointSprite");
    // The indices must keep the order up, right, down, left, because SetProperty pairs them with
    // its Order table.
    faces[0] = FindImage("upSprite");
    faces[1] = FindImage("rightSprite");
    faces[2] = FindImage("downSprite");
    faces[3] = FindImage("leftSprite");
}

void PreviewTileLaser::SetProperty(Property property, double value) {
    if (property != Property::Laser) return;
    static constexpr Vec2i Order[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const int mask = static_cast<int>(value);
    bool anyBlue = false;
    // Index of the first lit face in Order, or -1 while none is lit. It alone decides where the
    // beam points.
    int first = -1;
    for (int i = 0; i < 4; ++i) {
        const LaserColor c = Laser::GetColor(mask, Order[i]);
        if (c == LaserColor::Blue) anyBlue = true;
        if (c != LaserColor::None && first < 0) first = i;
        if (Image* face = faces[i]) {
            // The face is switched on as well as off, so a later value can light a face that an
            // earlier one hid.
            face->Object().SetActive(c != LaserColor::None);
            if (c != LaserColor::None) face->SetColor(c == LaserColor::Blue ? ColorTable::Blue : ColorTable::Red);
        }
    }
    // One blue face is enough to make the beam blue, whichever face it points out of. With right
    // red and left blue, first is 1, so the beam points right but is painted blue.
    Paint(point, anyBlue ? ColorTable::Blue : ColorTable::Red);
    if (pointTransform != nullptr) {
        // Without a lit face there is no direction to show, so the beam is hidden.
        pointTransform->SetActive(first >= 0);
        if (first >= 0) pointTransform->SetLocalRotation(AngleOf(Order[first]));
    }
}

// ---- Magnet --------------------------------------------------------------

void PreviewTileMagnet::Bind() {
    PreviewTile::Bind();
    image = FindImage("arrowSprite");
}

void PreviewTileMagnet::SetProperty(Property property, double value) {
    // Any value but 0 gives deep red.
    if (property == Property::Color) Paint(image, value == 0.0 ? ColorTable::Blue : ColorTable::DeepRed);
}

// ---- Move ----------------------------------------------------------------

void PreviewTileMove::Bind() {
    PreviewTile::Bind();
    colorTarget = FindImage("arrowSprite");
}

void PreviewTileMove::SetProperty(Property property, double value) {
    // Only exactly 1 gives red. A value of 2 is blue here, while the magnet would show it red.
    if (property == Property::Color) Paint(colorTarget, value == 1.0 ? ColorTable::Red : ColorTable::Blue);
}

// ---- Portal --------------------------------------------------------------

void PreviewTilePortal::Bind() {
    PreviewTile::Bind();
    portal = FindImage("spriteRenderer");
}

void PreviewTilePortal::SetProperty(Property property, double value) {
    if (property == Property::Color) Show(portal, value == 0.0 ? "PortalBlue" : "PortalRed");
}

// ---- Shooter -------------------------------------------------------------

PreviewTileShooter::PreviewTileShooter() { SetRotateTargetName("Arrow"); }

void PreviewTileShooter::Bind() {
    PreviewTile::Bind();
    body = FindImage("borderSprite");
}

void PreviewTileShooter::SetDirection(Vec2i d) {
    // The base turns the arrow; the rest of this method only moves it.
    PreviewTile::SetDirection(d);
    SceneObject* target = RotateTarget();
    if (target == nullptr) return;
    const float length = std::sqrt(static_cast<float>(d.SqrLength()));
    // A straight direction has length 1 and keeps the arrow centred; the limit of 1.05 leaves room
    // for rounding. A diagonal (1, 1) has length about 1.41, so the arrow moves 0.05 cells on each
    // axis, to (0.008, 0.008) interface units.
    const float k = length <= 1.05f ? 0.0f : 0.05f;
    const Vec2 place{k * static_cast<float>(d.x) * CellSize, k * static_cast<float>(d.y) * CellSize};
    // A control is placed through its layout; the local position serves only a target without one.
    if (RectLayout* layout = target->GetComponent<RectLayout>()) {
        layout->SetPosition(place);
    } else {
        target->SetLocalPosition(place);
    }
}

void PreviewTileShooter::SetProperty(Property property, double value) {
    if (property == Property::Destructible) Show(body, value == 0.0 ? "BlueBody" : "DestructibleBlueBody");
}

// ---- Star ----------------------------------------------------------------

void PreviewTileStar::Bind() {
    PreviewTile::Bind();
    image = FindImage("spriteRenderer");
}

void PreviewTileStar::SetProperty(Property property, double value) {
    if (image == nullptr) return;
    if (property == Property::Scale) {
        const auto v = static_cast<float>(value);
        // Scales the star's image control evenly, not the preview itself.
        image->Object().SetLocalScale(Vec2{v, v});
    } else if (property == Property::Color) {
        // Values other than 0, 1 and 2 leave the sprite as it is.
        if (value == 0.0) Show(image, "Star");
        if (value == 1.0) Show(image, "TransparentStar");
        if (value == 2.0) Show(image, "ColorStar");
    }
}

// ---- Switch --------------------------------------------------------------

void PreviewTileSwitch::Bind() {
    PreviewTile::Bind();
    siwtchImage = FindImage("iconSprite");
    SceneObject* icon = FindPart("Icon");
    icon_ = icon != nullptr ? icon->GetComponent<RectLayout>() : nullptr;
}

// The base restores only the look. The two state fields need their own reset, or a reused preview
// would carry over the state of its last cell.
void PreviewTileSwitch::OnObtain() {
    PreviewTile::OnObtain();
    color = SwitchColor::Green;
    isOn = false;
}

void PreviewTileSwitch::SetProperty(Property property, double value) {
    // Values are only stored here, so toggle and colour may arrive in either order. Only exactly 1
    // means on, whereas any colour value but 0 means orange.
    if (property == Property::Toggle) isOn = value == 1.0;
    if (property == Property::Color) color = value != 0.0 ? SwitchColor::Orange : SwitchColor::Green;
}

// Joins colour and state: orange and on gives SwitchOrangeOn, the reset state SwitchGreenOff.
std::string PreviewTileSwitch::SpriteName() const {
    std::string name = "Switch";
    name.append(color == SwitchColor::Orange ? "Orange" : "Green");
    name.append(isOn ? "On" : "Off");
    return name;
}

void PreviewTileSwitch::OnComplete() {
    // The icon sits above the middle when on and equally far below when off; its x is kept.
    if (icon_ != nullptr) icon_->SetPosition({icon_->Position().x, isOn ? IconOffset : -IconOffset});
    if (siwtchImage == nullptr) return;
    const std::string name = SpriteName();
    siwtchImage->SetSpriteName(name);
    const Sprite* sprite = atlas_ != nullptr ? atlas_->Find(name) : nullptr;
    // Without an atlas, or when it has no such sprite, the image is sized as one full cell, 0.16
    // by 0.16.
    const Vec2 natural = sprite != nullptr ? sprite->NaturalSize() : Vec2{1.0f, 1.0f};
    // The size is set again with each sprite change, as the states' sprites may differ in size. A
    // natural size of (1, 0.5) gives 0.16 by 0.08.
    if (auto* layout = siwtchImage->Object().GetComponent<RectLayout>()) layout->SetSizeDelta(natural * CellSize);
}

// ---- Transparent ---------------------------------------------------------

void PreviewTileTransparent::Bind() {
    PreviewTile::Bind();
    border = FindImage("border");
    fill = FindImage("fill");
}

void PreviewTileTransparent::SetProperty(Property property, double value) {
    if (property != Property::Color) return;
    // Border and fill test the same value, so they change together: 0 is green, anything else
    // orange.
    Paint(border, value == 0.0 ? ColorTable::GreenBorder : ColorTable::OrangeBorder);
    Paint(fill, value == 0.0 ? ColorTable::Green : ColorTable::Orange);
}

}  // namespace qv
