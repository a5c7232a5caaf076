#pragma once

namespace qv {

// Contract of pooled objects: told each time their pool hands them out.
class IPoolItem {
public:
    virtual ~IPoolItem() = default;
    virtual void OnObtain() = 0;
};

}  // namespace qv
