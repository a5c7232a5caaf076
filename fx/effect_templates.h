#pragma once
// The template member "Effect" of the effect templates: it gives a template
// its effect component and the data the component plays and draws.
//
//   { "Name": "StarEffect", "Effect": { "Kind": "Particle", "Sprite": "Spark",
//       "Order": 50, "Count": 8, "Duration": 0, "Lifetime": 0.5, "Speed": 3,
//       "Angle": 0, "Spread": 360, "Gravity": 0, "StartSize": 0.25, "EndSize": 0,
//       "StartColor": [1, 0.9, 0.3, 1], "EndColor": [1, 0.9, 0.3, 0] } }
//   { "Name": "TeleportEffect", "Effect": { "Kind": "Animation", "Sprite": "Ring",
//       "Color": [1, 1, 1, 1], "Size": [1, 1], "Order": 50,
//       "Clips": [ { "Name": "Teleport", "Length": 0.4,
//                    "Keys": [ { "Time": 0, "Scale": 0.2, "Rotation": 0, "Alpha": 1 },
//                              { "Time": 0.4, "Scale": 1.5, "Alpha": 0 } ] } ] } }
//   { "Name": "PathRenderer", "Effect": { "Kind": "Path" } }
//   { "Name": "PathLineRenderer", "Effect": { "Kind": "PathLine", "Sprite": "Line",
//       "Color": [1, 1, 1, 1], "Width": 0.1, "Order": 40 } }
//
// "Kind" is required; every other member is optional and takes the
// component's default. An unknown member, a member of another kind or a value
// of the wrong shape fails the template with a message naming the member.
namespace qv {

class TemplateBuilder;

// Registers the "Effect" member with `builder`.
void RegisterEffectMembers(TemplateBuilder& builder);

}  // namespace qv
