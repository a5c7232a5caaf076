#pragma once
// The previews of the tile kinds whose look follows their colour, state or
// properties. Colours are the tile colours of the colour table; sprite names
// are those of the block atlas. Elements are found by the names the template
// conversion gives them (the tile sprite's role, or its sub-object's name).
#include <string>

#include "online/preview/preview_tile.h"

namespace qv {

class SpriteAtlas;

// Black and white holes: rectangle or circle by their Shape.
class PreviewTileBlackhole : public Cloneable<PreviewTileBlackhole, PreviewTile> {
public:
    // `kind` is the sprite prefix: "Blackhole" or "Whitehole".
    explicit PreviewTileBlackhole(std::string kind = "Blackhole") : kind_(std::move(kind)) {}
    void SetProperty(Property property, double value) override;
    Image* shape = nullptr;

protected:
    void Bind() override;

private:
    std::string kind_;
};

// Blinking blocks: blue, or deadly pure red.
class PreviewTileBlink : public Cloneable<PreviewTileBlink, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* image = nullptr;

protected:
    void Bind() override;
};

// Plain blocks and spikes: main, top and bottom shades of the tile colour,
// or a classic palette by the Color property. The whole body turns.
class PreviewTileColor : public Cloneable<PreviewTileColor, PreviewTile> {
public:
    void SetDirection(Vec2i direction) override;
    // A clear colour (a cell without a colour word) keeps the template tint.
    void SetColor(Color color) override;
    void SetProperty(Property property, double value) override;
    Image* main = nullptr;
    Image* top = nullptr;
    Image* bottom = nullptr;

protected:
    void Bind() override;
};

// Pickups: the ability's icon (half see-through for Invisible).
class PreviewTileItem : public Cloneable<PreviewTileItem, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* image = nullptr;

protected:
    void Bind() override;
};

// Bounce pads: the breakable body when Destructible.
class PreviewTileJump : public Cloneable<PreviewTileJump, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* body = nullptr;

protected:
    void Bind() override;
};

// Lasers: each face shows its beam colour (red or blue; hidden without a
// beam), and the beam mark points out of the first face, in the order up,
// right, down, left, that fires; blue when any face is blue.
class PreviewTileLaser : public Cloneable<PreviewTileLaser, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    SceneObject* pointTransform = nullptr;
    Image* point = nullptr;
    Image* faces[4] = {nullptr, nullptr, nullptr, nullptr};  // up, right, down, left

protected:
    void Bind() override;
};

// Magnets: the arrow blue when pulling, deep red when pushing.
class PreviewTileMagnet : public Cloneable<PreviewTileMagnet, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* image = nullptr;

protected:
    void Bind() override;
};

// Stepping blocks: the arrow red when it keeps stepping, else blue.
class PreviewTileMove : public Cloneable<PreviewTileMove, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* colorTarget = nullptr;

protected:
    void Bind() override;
};

// Portals: blue or red.
class PreviewTilePortal : public Cloneable<PreviewTilePortal, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* portal = nullptr;

protected:
    void Bind() override;
};

// Launchers: the arrow turns with the direction and sits a little off the
// centre for the diagonals; the breakable body when Destructible.
class PreviewTileShooter : public Cloneable<PreviewTileShooter, PreviewTile> {
public:
    PreviewTileShooter();
    void SetDirection(Vec2i direction) override;
    void SetProperty(Property property, double value) override;
    Image* body = nullptr;

protected:
    void Bind() override;
};

// Stars: their scale and their look (normal, see-through, rainbow).
class PreviewTileStar : public Cloneable<PreviewTileStar, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* image = nullptr;

protected:
    void Bind() override;
};

// Transparent-block switches: green or orange, on (raised) or off (lowered).
class PreviewTileSwitch : public Cloneable<PreviewTileSwitch, PreviewTile> {
public:
    static constexpr float IconOffset = 0.0272f;
    enum class SwitchColor { Green = 0, Orange = 1 };

    void OnObtain() override;
    void SetProperty(Property property, double value) override;
    void OnComplete() override;
    // The sprite OnComplete shows, e.g. "SwitchOrangeOn".
    std::string SpriteName() const;
    bool IsOn() const { return isOn; }
    // Where the sprite's natural size is read (not owned; null: a cell's size).
    void SetAtlas(const SpriteAtlas* atlas) { atlas_ = atlas; }
    SwitchColor GetSwitchColor() const { return color; }

    Image* siwtchImage = nullptr;
    SwitchColor color = SwitchColor::Green;
    bool isOn = false;

protected:
    void Bind() override;

private:
    RectLayout* icon_ = nullptr;  // the part the image sits on, moved up or down
    const SpriteAtlas* atlas_ = nullptr;
};

// Transparent blocks: green or orange border and fill.
class PreviewTileTransparent : public Cloneable<PreviewTileTransparent, PreviewTile> {
public:
    void SetProperty(Property property, double value) override;
    Image* border = nullptr;
    Image* fill = nullptr;

protected:
    void Bind() override;
};

}  // namespace qv
