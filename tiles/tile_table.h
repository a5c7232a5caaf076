#pragma once
// The one table that gives every tile template its behaviour class.

namespace qv {

class TileKinds;

// Registers every tile kind by template name in a session's table. Call once
// per session, before its catalogue loads.
void RegisterTileKinds(TileKinds& kinds);

}  // namespace qv
