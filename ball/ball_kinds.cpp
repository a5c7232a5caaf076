#include "ball/ball_kinds.h"

#include <memory>

#include "ball/player.h"
#include "ball/player_shadow.h"
#include "ball/player_spin.h"
#include "ball/return_object.h"
#include "core/tile_kinds.h"

namespace qv {

void RegisterBallKinds() {
    TileKinds::Register("Player", [] { return std::make_unique<Player>(); });
    TileKinds::Register("ShadowPlayer", [] { return std::make_unique<PlayerShadow>(); });
    TileKinds::Register("PlayerSpin", [] { return std::make_unique<PlayerSpin>(); });
    TileKinds::Register("ReturnObject", [] { return std::make_unique<ReturnObject>(); });
}

}  // namespace qv
