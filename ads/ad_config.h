#pragma once
// The identifiers the ad network knows this game by: the application and the
// two ad units (the medium-rectangle banner and the rewarded video). They are
// configuration, not code: the shell may read them from its settings; the
// defaults name the house placements of the desktop build.
#include <string>

namespace qv {

struct AdConfig {
    std::string ApplicationID = "quorvel-desktop";
    std::string MediumRectID = "quorvel-house-banner";
    std::string MediationID = "quorvel-house-rewarded";
};

}  // namespace qv
