#pragma once
// The ball's entries in the kind table: "Player", "ShadowPlayer",
// "PlayerSpin" and "ReturnObject". Called once per session, before its
// catalogue is loaded.
namespace qv {

class TileKinds;

void RegisterBallKinds(TileKinds& kinds);

}  // namespace qv
