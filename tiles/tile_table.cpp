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
void Kind(const char* templateName) {
    TileKinds::Register(templateName, [] {
        auto kind = std::make_unique<T>();
        kind->SetStepHooks(BaseObject::StepHooksOf<T>());
        return kind;
    });
}

}  // namespace

void RegisterTileKinds() {
    // Plain blocks: full, slope and half shapes in the plain, glass and light looks.
    Kind<Normal>("Normal");
    Kind<Normal>("NormalQuarter");
    Kind<Normal>("NormalHalf");
    Kind<Normal>("NormalTransparent");
    Kind<Normal>("NormalQuarterTransparent");
    Kind<Normal>("NormalHalfTransparent");
    Kind<Normal>("NormalLight");
    Kind<Normal>("NormalQuarterLight");
    Kind<Normal>("NormalHalfLight");
    // Spikes.
    Kind<Spike>("Spike");
    Kind<Spike>("SpikeQuarter");
    Kind<Spike>("SpikeTwoSides");
    Kind<Spike>("SpikeFourSides");
    Kind<Spike>("SpikeTransparent");
    Kind<Spike>("SpikeQuarterTransparent");
    Kind<Spike>("SpikeLight");
    Kind<Spike>("SpikeQuarterLight");
    Kind<Spike>("SpikeClassic16");
    Kind<Spike>("SpikeClassic17");
    Kind<Spike>("SpikeClassic18");
    Kind<Spike>("SpikeClassic19");
    Kind<Spike>("SpikeClassic20");
    Kind<Spike>("SpikeClassic22");
    Kind<Spike>("SpikeClassic23");
    Kind<Spike>("SpikeClassic24");
    Kind<Spike>("SpikeClassic25");
    Kind<Spike>("SpikeClassic26");
    Kind<Spike>("SpikeClassic27");
    Kind<Spike>("SpikeClassic28");
    Kind<Spike>("SpikeClassic29");
    Kind<Spike>("SpikeClassic30");
    Kind<Spike>("SpikePastel152");
    Kind<Spike>("SpikePastel153");
    Kind<Spike>("SpikePastel154");
    Kind<Spike>("SpikePastel155");
    Kind<Spike>("SpikePastel156");
    Kind<Spike>("SpikePastel157");
    // Other plain kinds.
    Kind<DestructibleWhite>("DestructibleWhite");
    Kind<Jump>("Jump");
    Kind<Star>("Star");
    Kind<BaseItem>("Item");
    // Switches and the tiles they switch.
    Kind<Power>("Power");
    Kind<Spark>("Spark");
    Kind<ElectricWhite>("ElectricWhite");
    Kind<Elevator>("Elevator");
    Kind<TransparentSwitch>("TransparentSwitch");
    Kind<Transparent>("Transparent");
    Kind<TransparentStarSwitch>("StarSwitch");
    // Portals and holes.
    Kind<Portal>("Portal");
    Kind<Blackhole>("Blackhole");
    Kind<Whitehole>("Whitehole");
    // Lasers.
    Kind<Laser>("Laser");
    Kind<LaserChild>("LaserChild");
    Kind<LaserRotater>("LaserRotater90");
    Kind<LaserRotater>("LaserRotater");
    // Chain.
    Kind<Chain>("Chain");
    Kind<ChainChild>("ChainChild");
    Kind<Magnet>("Magnet");
    // Launchers and spawners.
    Kind<Shooter>("Shooter");
    Kind<ShooterWays>("ShooterWays");
    Kind<Accelerator>("Accelerator");
    Kind<Cannon>("Cannon");
    Kind<CannonBallChild>("CannonBallChild");
    Kind<Asteroid>("Asteroid");
    Kind<AsteroidChild>("AsteroidChild");
    Kind<WallSlide>("WallSlide");
    Kind<WallSlide>("WallSlideLeft");
    Kind<WallSlide>("WallSlideRight");
    // Timed and moving hazards.
    Kind<Blink>("Blink");
    Kind<BlinkRed>("BlinkRed");
    Kind<RedBlue>("RedBlue");
    Kind<Red>("Red");
    Kind<RedBounce>("RedBounce");
    Kind<Drop>("Drop");
    Kind<Move>("Move");
    Kind<Dagger>("Dagger");
    Kind<WallDagger>("WallDagger");
}

}  // namespace qv
