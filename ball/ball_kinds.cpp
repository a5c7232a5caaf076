/*
 * Ties four kind names to factories, so that an object can be made from its name alone. Each
 * factory call returns a new instance owned by the caller.
 */
#include "ball/ball_kinds.h"

#include <memory>

#include "ball/player.h"
#include "ball/player_shadow.h"
#include "ball/player_spin.h"
#include "ball/return_object.h"
#include "core/tile_kinds.h"

namespace qv {

void RegisterBallKinds(TileKinds& kinds) {
    kinds.Register("Player", [] { return std::make_unique<Player>(); });
    kinds.Register("ShadowPlayer", [] { return std::make_unique<PlayerShadow>(); });
    kinds.Register("PlayerSpin", [] { return std::make_unique<PlayerSpin>(); });
    kinds.Register("ReturnObject", [] { return std::make_unique<ReturnObject>(); });
}

}  // namespace qv
