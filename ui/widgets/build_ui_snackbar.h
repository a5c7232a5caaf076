#pragma once
// The snackbar's layout under `parent` (the interface root): "Snackbar", a
// 6 × 0.6 "Snackbar" sprite pinned to the bottom centre (it rises to 0.12
// above the bottom edge when shown), with its text "SnackbarMessage".
namespace qv {

class Localizer;
class SceneObject;
class SpriteAtlas;
class UISnackbar;

UISnackbar& BuildUISnackbar(SceneObject& parent, const SpriteAtlas* atlas, Localizer& localizer);

}  // namespace qv
