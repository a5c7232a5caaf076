#pragma once
// The one table that gives every tile template its behaviour class.

namespace qv {

// Registers every tile kind by template name (TileKinds). Call once at
// start-up, before the catalogue loads.
void RegisterTileKinds();

}  // namespace qv
