#pragma once
// The scene layer the interface is drawn on: the interface camera draws only
// this layer and the play field's camera everything else.
namespace qv {

inline constexpr int UiLayer = 5;

}  // namespace qv
