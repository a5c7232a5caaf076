#pragma once
// A store map as the game screen plays it: its document, its server token
// and whether the player's account has rated it already.
#include <string>

#include "mapdata/tiled.h"

namespace qv {

struct UIGameMapStoreMap {
    Tiled document;
    std::string token;
    bool reviewed = false;
    // The document as the server handed it out (its JSON text): a clear's
    // replay is of these bytes. Empty: clears carry no replay.
    std::string documentText;
};

}  // namespace qv
