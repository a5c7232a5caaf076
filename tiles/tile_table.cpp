/*
 * Binds template names to the C++ classes that give those tiles their behaviour. RegisterTileKinds
 * fills the given TileKinds with one factory per name, and creating a kind by name then runs that
 * factory and yields a new object with its step hooks already set. Several names may share one
 * class when the templates differ in shape, look or data but not in code. The table has to be
 * filled before kinds are created from it.
 */
#include "tiles/tile_table.h"

#include <memory>

#include "core/tile_kinds.h"
#include "tiles/accelerator.h"
#include "tiles/asteroid.h"
#include "tiles/asteroid_child.h"
#include "tiles/base_item.h"
#include "tiles/blink.h"
#include "tiles/chain.h"
#include "tiles/chain_child.h"
#include "tiles/blackhole.h"
#include "tiles/cannon.h"
#include "tiles/cannon_ball_child.h"
#include "tiles/dagger.h"
#include "tiles/destructible_white.h"
#include "tiles/drop.h"
#include "tiles/electric_white.h"
#include "tiles/elevator.h"
#include "tiles/jump.h"
#include "tiles/magnet.h"
#include "tiles/laser.h"
#include "tiles/laser_child.h"
#include "tiles/laser_rotater.h"
#include "tiles/move.h"
#include "tiles/normal.h"
#include "tiles/portal.h"
#include "tiles/power.h"
#include "tiles/red.h"
#include "tiles/red_blue.h"
#include "tiles/red_bounce.h"
#include "tiles/shooter.h"
#include "tiles/shooter_ways.h"
#include "tiles/spark.h"
#include "tiles/spike.h"
#include "tiles/star.h"
#include "tiles/transparent.h"
#include "tiles/transparent_star_switch.h"
#include "tiles/transparent_switch.h"
#include "tiles/wall_dagger.h"
#include "tiles/wall_slide.h"
#include "tiles/whitehole.h"

namespace qv {

namespace {

// Each kind also tells the simulator which per-step hooks it has, so tiles
// without them stay out of its walks.
template <typename T>
void Kind(TileKinds& kinds, const char* templateName) {
    // The lambda captures nothing: the class is fixed by the template argument, so each registered
    // name has its own factory, and each call makes a separate object.
    kinds.Register(templateName, [] {
        auto kind = std::make_unique<T>();
        // The hooks are worked out from the concrete type T, which is known here but not to code
        // that holds only a BaseObject pointer. Star gets the fixed-update hook alone and Spike
        // gets none. An object made without this call keeps every hook and is walked on every
        // step.
        kind->SetStepHooks(BaseObject::StepHooksOf<T>());
        return kind;
    });
}

}  // namespace

// A new tile class needs its header above and a line here. The string is the lookup key, so it
// must match the template's name exactly; renaming a class does not require renaming its key.
void RegisterTileKinds(TileKinds& kinds) {
    // Plain blocks: full, slope and half shapes in the plain, glass and light looks.
    Kind<Normal>(kinds, "Normal");
    // Shape and look come with the template, so these variants need no class of their own.
    Kind<Normal>(kinds, "NormalQuarter");
    Kind<Normal>(kinds, "NormalHalf");
    Kind<Normal>(kinds, "NormalTransparent");
    Kind<Normal>(kinds, "NormalQuarterTransparent");
    Kind<Normal>(kinds, "NormalHalfTransparent");
    Kind<Normal>(kinds, "NormalLight");
    Kind<Normal>(kinds, "NormalQuarterLight");
    Kind<Normal>(kinds, "NormalHalfLight");
    // Spikes.
    Kind<Spike>(kinds, "Spike");
    // The spike variants differ in their faces too, which Spike reads from the template's
    // SpikeDirections.
    Kind<Spike>(kinds, "SpikeQuarter");
    Kind<Spike>(kinds, "SpikeTwoSides");
    Kind<Spike>(kinds, "SpikeFourSides");
    Kind<Spike>(kinds, "SpikeTransparent");
    Kind<Spike>(kinds, "SpikeQuarterTransparent");
    Kind<Spike>(kinds, "SpikeLight");
    Kind<Spike>(kinds, "SpikeQuarterLight");
    Kind<Spike>(kinds, "SpikeClassic16");
    Kind<Spike>(kinds, "SpikeClassic17");
    Kind<Spike>(kinds, "SpikeClassic18");
    Kind<Spike>(kinds, "SpikeClassic19");
    Kind<Spike>(kinds, "SpikeClassic20");
    Kind<Spike>(kinds, "SpikeClassic22");
    Kind<Spike>(kinds, "SpikeClassic23");
    Kind<Spike>(kinds, "SpikeClassic24");
    Kind<Spike>(kinds, "SpikeClassic25");
    Kind<Spike>(kinds, "SpikeClassic26");
    Kind<Spike>(kinds, "SpikeClassic27");
    Kind<Spike>(kinds, "SpikeClassic28");
    Kind<Spike>(kinds, "SpikeClassic29");
    Kind<Spike>(kinds, "SpikeClassic30");
    // These ids lie outside the classic range, so setting one does not choose a classic palette
    // colour.
    Kind<Spike>(kinds, "SpikePastel152");
    Kind<Spike>(kinds, "SpikePastel153");
    Kind<Spike>(kinds, "SpikePastel154");
    Kind<Spike>(kinds, "SpikePastel155");
    Kind<Spike>(kinds, "SpikePastel156");
    Kind<Spike>(kinds, "SpikePastel157");
    // Other plain kinds.
    Kind<DestructibleWhite>(kinds, "DestructibleWhite");
    Kind<Jump>(kinds, "Jump");
    Kind<Star>(kinds, "Star");
    // The key differs from the class name here, as it does for StarSwitch below; look kinds up by
    // the key.
    Kind<BaseItem>(kinds, "Item");
    // Switches and the tiles they switch.
    Kind<Power>(kinds, "Power");
    Kind<Spark>(kinds, "Spark");
    Kind<ElectricWhite>(kinds, "ElectricWhite");
    Kind<Elevator>(kinds, "Elevator");
    Kind<TransparentSwitch>(kinds, "TransparentSwitch");
    Kind<Transparent>(kinds, "Transparent");
    // A transparent star polls these switches through the map instead of being told by them.
    Kind<TransparentStarSwitch>(kinds, "StarSwitch");
    // Portals and holes.
    Kind<Portal>(kinds, "Portal");
    Kind<Blackhole>(kinds, "Blackhole");
    Kind<Whitehole>(kinds, "Whitehole");
    // Lasers.
    Kind<Laser>(kinds, "Laser");
    Kind<LaserChild>(kinds, "LaserChild");
    // Both rotater names create the same class, so any difference between them has to come from
    // outside this table.
    Kind<LaserRotater>(kinds, "LaserRotater90");
    Kind<LaserRotater>(kinds, "LaserRotater");
    // Chain.
    Kind<Chain>(kinds, "Chain");
    Kind<ChainChild>(kinds, "ChainChild");
    Kind<Magnet>(kinds, "Magnet");
    // Launchers and spawners.
    Kind<Shooter>(kinds, "Shooter");
    Kind<ShooterWays>(kinds, "ShooterWays");
    Kind<Accelerator>(kinds, "Accelerator");
    Kind<Cannon>(kinds, "Cannon");
    Kind<CannonBallChild>(kinds, "CannonBallChild");
    Kind<Asteroid>(kinds, "Asteroid");
    Kind<AsteroidChild>(kinds, "AsteroidChild");
    Kind<WallSlide>(kinds, "WallSlide");
    Kind<WallSlide>(kinds, "WallSlideLeft");
    Kind<WallSlide>(kinds, "WallSlideRight");
    // Timed and moving hazards.
    Kind<Blink>(kinds, "Blink");
    // BlinkRed has no include named after it above; its declaration arrives with another tile
    // header.
    Kind<BlinkRed>(kinds, "BlinkRed");
    Kind<RedBlue>(kinds, "RedBlue");
    Kind<Red>(kinds, "Red");
    Kind<RedBounce>(kinds, "RedBounce");
    Kind<Drop>(kinds, "Drop");
    Kind<Move>(kinds, "Move");
    // Both daggers override the frame update as well as the fixed one, and the step hook test
    // expects exactly that pair.
    Kind<Dagger>(kinds, "Dagger");
    Kind<WallDagger>(kinds, "WallDagger");
}

}  // namespace qv
