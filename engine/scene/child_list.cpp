#include "engine/scene/child_list.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/scene_object.h"

namespace qv {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

bool ChildList::Compact() const {
    if (Holes() == 0) return true;
    if (walkers_ > 0) return false;
    size_t out = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] == nullptr) continue;
        slots_[i]->listSlot_ = out;
        if (out != i) slots_[out] = std::move(slots_[i]);
        ++out;
    }
    slots_.resize(out);
    return true;
}

SceneObject& ChildList::At(size_t index) const {
    assert(index < count_);
    if (Compact()) return *slots_[index];
    // A walk is running: count members instead of moving them.
    for (const auto& slot : slots_) {
        if (slot == nullptr) continue;
        if (index == 0) return *slot;
        --index;
    }
    assert(false && "ChildList::At: index out of range");
    return *slots_.back();
}

bool ChildList::Contains(const SceneObject& object) const {
    const size_t slot = object.listSlot_;
    return slot < slots_.size() && slots_[slot].get() == &object;
}

size_t ChildList::IndexOf(const SceneObject& object) const {
    if (!Contains(object)) return count_;
    if (Compact()) return object.listSlot_;
    size_t index = 0;
    for (size_t i = 0; i < object.listSlot_; ++i) {
        if (slots_[i] != nullptr) ++index;
    }
    return index;
}

SceneObject& ChildList::Last() const {
    assert(count_ > 0);
    // Take trims trailing empty slots, so the last slot is always a member.
    return *slots_.back();
}

SceneObject& ChildList::Append(std::unique_ptr<SceneObject> object) {
    assert(object != nullptr);
    // Bounds the slots to twice the members (plus one): the compaction costs
    // no more than the unlinks that made its holes.
    if (Holes() > count_) Compact();
    object->listSlot_ = slots_.size();
    slots_.push_back(std::move(object));
    ++count_;
    return *slots_.back();
}

std::unique_ptr<SceneObject> ChildList::Take(SceneObject& object) {
    if (!Contains(object)) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(slots_[object.listSlot_]);
    --count_;
    // Trailing holes go at once: no member moves, and Last() stays O(1).
    while (!slots_.empty() && slots_.back() == nullptr) slots_.pop_back();
    return owned;
}

bool ChildList::Move(SceneObject& object, size_t index) {
    if (!Contains(object) || !Compact()) return false;
    const size_t from = object.listSlot_;
    const size_t to = std::min(index, count_ - 1);
    if (from == to) return true;
    std::unique_ptr<SceneObject> moving = std::move(slots_[from]);
    if (from < to) {
        for (size_t i = from; i < to; ++i) slots_[i] = std::move(slots_[i + 1]);
    } else {
        for (size_t i = from; i > to; --i) slots_[i] = std::move(slots_[i - 1]);
    }
    slots_[to] = std::move(moving);
    for (size_t i = std::min(from, to); i <= std::max(from, to); ++i) slots_[i]->listSlot_ = i;
    return true;
}

}  // namespace qv
