/*
 * Holds the numbers that data and code must agree on, with name lookups for the two enumerations
 * and id tests for the quarter tiles. Property keys and tile ids are separate number spaces that
 * share some names: Property::Laser is 100 while TileID::Laser is 502, so one must not stand in
 * for the other.
 */
#pragma once
// Tile property keys, property value kinds and the tile ids with a fixed
// meaning in code. A map document stores a property key in one byte.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The catalogue may give a key as its number, so renumbering an entry changes what existing data
// means. New keys must fit in 0..255 and also need a row in the name table of property.cpp.
enum class Property : uint8_t {
    None = 0,
    ID = 1,
    X = 10,
    Y = 11,
    Value = 21,
    Delay = 22,
    Interval = 23,
    VisibleDuration = 24,
    InvisibleDuration = 25,
    Speed = 26,
    Direction = 27,
    Scale = 28,
    Toggle = 29,
    CounterClockWise = 30,
    Laser = 100,
    Shape = 102,
    Color = 103,
    Destructible = 104,
    Item = 105,
};

// Keep the values contiguous from 0, since the catalogue reader accepts a numeric kind by its
// bounds alone.
enum class PropertyType : int32_t {
    Int = 0,
    Float = 1,
    Bool = 2,
    TopDown = 3,
    LeftRight = 4,
    Vector4 = 5,
    Vector8 = 6,
    String = 7,
};

// The key of an enumeration name ("Speed"), or nothing.
std::optional<Property> PropertyFromName(std::string_view name);
std::optional<PropertyType> PropertyTypeFromName(std::string_view name);
// Whether the number is one of the enumeration's values.
bool IsKnownProperty(int value);
// The view refers to constant text and does not expire; a value outside the table gives an empty
// view.
std::string_view PropertyName(Property p);

// Plain int32_t constants rather than an enumeration, so they compare directly with
// ObjectsData::Id, and they lie within the 1..4095 that the catalogue accepts.
struct TileID {
    static constexpr int32_t Player = 1;
    static constexpr int32_t PlayerDummy = 2;
    static constexpr int32_t Star = 11;
    static constexpr int32_t Item = 21;
    static constexpr int32_t NormalQuarter = 102;
    static constexpr int32_t NormalQuarterTransparant = 112;
    static constexpr int32_t NormalQuarterLight = 122;
    static constexpr int32_t SpikeQuarter = 202;
    static constexpr int32_t SpikeQuarterTransparant = 212;
    static constexpr int32_t SpikeQuarterLight = 222;
    static constexpr int32_t Spark = 303;
    static constexpr int32_t StarSwitch = 304;
    static constexpr int32_t Accelerator = 307;
    static constexpr int32_t Shooter = 402;
    static constexpr int32_t Drop = 403;
    static constexpr int32_t Power = 404;
    static constexpr int32_t Blackhold = 407;
    static constexpr int32_t Whiteholdle = 408;
    static constexpr int32_t Portal = 410;
    static constexpr int32_t TransparentSwitch = 415;
    static constexpr int32_t Transparent = 416;
    static constexpr int32_t Move = 501;
    static constexpr int32_t Laser = 502;
    static constexpr int32_t LaserRotater90 = 504;
    static constexpr int32_t ElectricWhite = 510;
    static constexpr int32_t Magnet = 511;
    static constexpr int32_t RedBounce = 602;
    static constexpr int32_t Cannon = 603;
    static constexpr int32_t WallDagger = 605;

    // Tests three separate ids, not a range: 112 matches, 113 does not.
    static constexpr bool IsNormalQuarter(int32_t id) {
        return id == NormalQuarter || id == NormalQuarterTransparant || id == NormalQuarterLight;
    }
    static constexpr bool IsSpikeQuarter(int32_t id) {
        return id == SpikeQuarter || id == SpikeQuarterTransparant || id == SpikeQuarterLight;
    }
    // The two groups share no id, so a quarter is of exactly one sort: 222 passes through the
    // spike test, 303 through neither.
    static constexpr bool IsQuarter(int32_t id) { return IsNormalQuarter(id) || IsSpikeQuarter(id); }
};

}  // namespace qv
