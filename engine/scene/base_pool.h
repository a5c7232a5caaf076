#pragma once
// A pool of scene objects cloned from one template. Instances are created on
// demand and never destroyed by the pool; free instances are handed out again
// oldest first. T is the component type the pool hands out.
//
// The free instances form a first-in-first-out list of instance numbers, and
// each instance carries its own free mark: handing out, recycling and the
// "already free" test are O(1), with no search.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/ipool_item.h"
#include "engine/scene/scene.h"

namespace qv {

template <typename T>
class BasePool {
public:
    // `prototype` is the template's T part; the template object is stand-alone
    // (never live) or an object of a loaded scene (deactivated by Init).
    BasePool(Scene& scene, T& prototype) : scene_(&scene), template_(&prototype) {}

    T& Template() const { return *template_; }
    bool SupportInterface() const { return supportInterface_; }
    void SetSupportInterface(bool on) { supportInterface_ = on; }

    // Number of instances created so far.
    size_t Size() const { return list_.size(); }
    // Pre-creates instances up to `n`, each deactivated and free.
    void SetSize(size_t n) {
        while (list_.size() < n) {
            T& t = Instantiate(nullptr);
            t.Object().SetActive(false);
            PushFree(NumberOf(t));
        }
    }

    void Init() {
        if (inited_) return;
        inited_ = true;
        if (template_->Object().GetScene() != nullptr) template_->Object().SetActive(false);
    }

    T& Instantiate(SceneObject* parent) {
        Init();
        SceneObject& clone = scene_->Instantiate(template_->Object(), parent);
        clone.SetName(template_->Object().Name());
        clone.SetActive(true);
        T* t = clone.GetComponent<T>();
        list_.push_back(t);
        Enter(*t);
        return *t;
    }

    T& Obtain(SceneObject* parent) {
        T* t = nullptr;
        if (free_.empty()) {
            t = &Instantiate(parent);
        } else {
            const size_t n = free_.front();
            free_.pop_front();
            entries_[n].free = false;
            t = entries_[n].instance;
            // Ordered among the scene's objects (contact order, ordered walks)
            // as one made now, as a pool with no free instance would make it.
            if (!t->Object().ActiveInHierarchy()) t->Object().RenewSerials();
            t->Object().SetActive(true);
        }
        if (t->Object().Parent() != parent) t->Object().SetParent(parent);
        if (supportInterface_) {
            if (auto* item = dynamic_cast<IPoolItem*>(t)) item->OnObtain();
        }
        return *t;
    }

    void Recycle(T* t, bool disable) {
        if (t == nullptr) return;
        if (disable) t->Object().SetActive(false);
        // An instance this pool did not create (named like its template) is
        // taken in and handed out like its own.
        const size_t n = Known(*t) ? NumberOf(*t) : Enter(*t);
        if (entries_[n].free) {
            Log::Errorf("already recycled : ", t->Object().Name());
            return;
        }
        PushFree(n);
    }

    void RecycleAll() {
        for (Entry& e : entries_) e.free = false;
        free_.clear();
        for (T* t : list_) {
            t->Object().SetActive(false);
            PushFree(NumberOf(*t));
        }
    }

    bool IsFree(const T* t) const { return t != nullptr && Known(*t) && entries_[NumberOf(*t)].free; }
    size_t FreeCount() const { return free_.size(); }

private:
    struct Entry {
        T* instance;
        bool free;
    };

    bool Known(const T& t) const { return numbers_.count(&t) != 0; }
    size_t NumberOf(const T& t) const { return numbers_.at(&t); }
    size_t Enter(T& t) {
        const size_t n = entries_.size();
        entries_.push_back(Entry{&t, false});
        numbers_.emplace(&t, n);
        return n;
    }
    void PushFree(size_t n) {
        entries_[n].free = true;
        free_.push_back(n);
    }

    Scene* scene_;
    T* template_;
    std::vector<T*> list_;                          // every instance created, in creation order
    std::vector<Entry> entries_;                    // every instance known, by instance number
    std::unordered_map<const T*, size_t> numbers_;  // instance -> its number (look-ups only)
    std::deque<size_t> free_;                       // free instance numbers, oldest first
    bool supportInterface_ = true;
    bool inited_ = false;
};

}  // namespace qv
