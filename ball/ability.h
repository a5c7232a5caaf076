#pragma once
// The ball's ability flags. A ball holds any combination; most are spent by a
// double tap, some only change how the ball is drawn or what input it takes.
//
// A plain enum (the flags combine as integers) whose names stay inside its
// own namespace: write Ability::Dash.
#include <cstdint>

namespace qv {
namespace ability_flags {

enum Ability : int32_t {
    Dash = 1,                  // double tap: dash sideways
    DoubleJump = 2,            // double tap: jump in the air
    Invisible = 4,             // drawn half transparent; collects no stars
    Visible = 8,               // only as an item value: picking it up removes Invisible
    Teleport = 16,             // double tap: jump two cells sideways
    Return = 32,               // double tap: back to where the item was taken
    Spin = 64,                 // double tap: enter the spin ring
    Fly = 128,                 // double tap: fly straight sideways
    Shadow = 256,              // double tap: spawn a shadow ball
    Reverse = 512,             // no behaviour of its own
    WallSlide = 4096,          // set while sliding on a wall-slide face; a tap jumps off
    Hide = 536870912,          // drawn fully transparent (held by a rotating launcher)
    ControlLock = 1073741824,  // every command is ignored until the next normal state
};

}  // namespace ability_flags

using ability_flags::Ability;

}  // namespace qv
