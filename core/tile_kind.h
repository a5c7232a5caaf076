#pragma once
// The tile kinds that other subsystems must recognise without knowing their
// classes (the ball's stuck test, the contact classifier, the wall slider):
// each such kind reports itself through BaseTile::Kind().

namespace qv {

enum class TileKind {
    Other,
    Shooter,
    ShooterWays,
    Blink,
    Move,
    Drop,
    WallSlide,
};

}  // namespace qv
