#pragma once
// The ordered, owning list of an object's children (and of a scene's roots).
// Appending and unlinking are O(1) in any list size: every member knows its
// slot, and unlinking leaves an empty slot behind. Empty slots are compacted
// away lazily — when an index is asked for, or when they outnumber the
// members on an append — and never while a walk over the list is running,
// so a walk sees every member in order even if hooks reshape the list.
//
// Member order is always the order of appending: unlinking never reorders
// the members that stay.
#include <cstddef>
#include <memory>
#include <vector>

namespace qv {

class SceneObject;

class ChildList {
public:
    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // The member at `index` in list order (index < Count()).
    SceneObject& At(size_t index) const;
    // The position of a member in list order; Count() when it is not one.
    size_t IndexOf(const SceneObject& object) const;
    bool Contains(const SceneObject& object) const;
    // The last member (the list must not be empty).
    SceneObject& Last() const;

    SceneObject& Append(std::unique_ptr<SceneObject> object);
    // Unlinks a member and hands it back; null when it is not a member.
    std::unique_ptr<SceneObject> Take(SceneObject& object);
    // Moves a member to `index` in list order (clamped to the last place),
    // the others keeping their order. False when it is not a member or a walk
    // over the list is running (the order is then unchanged).
    bool Move(SceneObject& object, size_t index);

    // Calls f(member) for every member in order. Members appended during the
    // walk are visited too; members unlinked before their turn are not.
    template <typename F>
    void ForEach(F&& f) const {
        const WalkGuard guard(*this);
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (SceneObject* o = slots_[i].get()) f(*o);
        }
    }

    // Forward iteration for walks that run no hooks (the list must not change
    // while it runs).
    class Iterator {
    public:
        Iterator(const std::vector<std::unique_ptr<SceneObject>>* slots, size_t i) : slots_(slots), i_(i) { Skip(); }
        SceneObject& operator*() const { return *(*slots_)[i_]; }
        SceneObject* operator->() const { return (*slots_)[i_].get(); }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        void Skip() {
            while (i_ < slots_->size() && (*slots_)[i_] == nullptr) ++i_;
        }
        const std::vector<std::unique_ptr<SceneObject>>* slots_;
        size_t i_;
    };
    Iterator begin() const { return {&slots_, 0}; }
    Iterator end() const { return {&slots_, slots_.size()}; }

private:
    struct WalkGuard {
        explicit WalkGuard(const ChildList& list) : list_(list) { ++list_.walkers_; }
        ~WalkGuard() { --list_.walkers_; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        const ChildList& list_;
    };

    size_t Holes() const { return slots_.size() - count_; }
    // Closes every empty slot (keeping order) unless a walk is running;
    // returns whether the slots are now dense.
    bool Compact() const;

    mutable std::vector<std::unique_ptr<SceneObject>> slots_;
    size_t count_ = 0;
    mutable int walkers_ = 0;
};

}  // namespace qv
