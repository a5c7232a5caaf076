#pragma once
// The layer of every interface object: the canvas puts each control it lays
// out on its own object's layer (this one for the game's interface root), so
// the main camera can leave the interface out and the interface camera can
// draw nothing else.
namespace qv {

inline constexpr int UiLayer = 5;

}  // namespace qv
