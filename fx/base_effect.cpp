/*
 * Hands a finished effect back through its own object's context.
 */
#include "fx/base_effect.h"

#include "fx/effect.h"
#include "fx/fx_context.h"

namespace qv {

void BaseEffect::Release() { Effect::Release(FxContext::Of(Object()), this); }

}  // namespace qv
