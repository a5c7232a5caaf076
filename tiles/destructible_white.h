#pragma once
// The breakable white block: its catalogue entry switches "Destructible" on,
// so the block default breaks it after a top bounce.
#include "core/base_block.h"

namespace qv {

class DestructibleWhite : public Cloneable<DestructibleWhite, BaseBlock> {};

}  // namespace qv
