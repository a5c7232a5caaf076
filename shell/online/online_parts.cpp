#include "shell/online/online_parts.h"

#include "shell/online/notes/patch_notes.h"

namespace qv {

OnlineParts::~OnlineParts() = default;

}  // namespace qv
