/*
 * Writes the version text into the object's Label, or does nothing when there is none.
 */
#include "ui/widgets/version_text.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/label.h"

namespace qv {

std::string VersionText::ApplicationVersion() { return QUORVEL_VERSION; }

void VersionText::OnFirstFrame() {
    if (Label* label = Object().GetComponent<Label>()) label->SetText(Text());
}

}  // namespace qv
