#pragma once
// The two small contracts the store's children call on the store that holds
// them (the nearest enclosing object implementing them): a category chosen,
// and a list entry tapped.
#include "engine/scene/scene_object.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/map_store_category.h"

namespace qv {

class IUIMapStoreSearch {
public:
    virtual ~IUIMapStoreSearch() = default;
    virtual void OnClickCategory(MapStoreCategory category) = 0;
};

class IUIMapStorePreview {
public:
    virtual ~IUIMapStorePreview() = default;
    virtual void OnClickListItem(const MapStore::Item& item) = 0;
};

template <typename T>
T* FindEnclosing(const SceneObject& object) {
    return object.GetComponentInParent<T>();
}

}  // namespace qv
