#pragma once
// The ball's entries in the kind table: "Player", "ShadowPlayer",
// "PlayerSpin" and "ReturnObject". Called once at start-up, before the
// catalogue is loaded.
namespace qv {

void RegisterBallKinds();

}  // namespace qv
