/*
 * Defines the destructor where the three types held by the parts are complete.
 */
#include "shell/online/online_parts.h"

#include "shell/online/notes/patch_notes.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/store_online_reports.h"

namespace qv {

OnlineParts::~OnlineParts() = default;

}  // namespace qv
