#include "mapdata/progress/setting.h"

namespace qv {

void Settings::Load() { effect_ = GetValue(EffectKey); }

bool Settings::SetEnabledEffect(bool enabled) {
    effect_ = enabled;
    SetValue(EffectKey, enabled);
    return Save();
}

}  // namespace qv
