#pragma once
// The version label under `parent`: "VersionText", a small right-aligned
// label in the bottom-right corner.
namespace qv {

class SceneObject;
class VersionText;

VersionText& BuildVersionText(SceneObject& parent);

}  // namespace qv
