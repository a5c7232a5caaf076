#include "fx/base_effect.h"

#include "fx/effect.h"

namespace qv {

void BaseEffect::Release() { Effect::Release(this); }

}  // namespace qv
