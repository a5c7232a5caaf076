#pragma once
// The version label: on its first frame the Label on its object shows
// "v " followed by the application's version text (the one --version
// prints unless another is given).
#include <string>

#include "engine/scene/component.h"

namespace qv {

class VersionText : public Cloneable<VersionText> {
public:
    // The application's version text ("1.2.0").
    static std::string ApplicationVersion();

    VersionText() : version_(ApplicationVersion()) {}
    explicit VersionText(std::string version) : version_(std::move(version)) {}

    // "v " + the version.
    std::string Text() const { return "v " + version_; }

    void OnFirstFrame() override;

private:
    std::string version_;
};

}  // namespace qv
