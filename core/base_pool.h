#pragma once
// A pool of scene objects cloned from one template. Instances are created on
// demand and never destroyed by the pool; free instances are handed out again
// oldest first. T is the component type the pool hands out.
#include <deque>
#include <set>
#include <vector>

#include "core/ipool_item.h"
#include "engine/log/log.h"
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
            stack_.push_back(&t);
            free_.insert(&t);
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
        return *t;
    }

    T& Obtain(SceneObject* parent) {
        T* t = nullptr;
        if (stack_.empty()) {
            t = &Instantiate(parent);
        } else {
            t = stack_.front();
            stack_.pop_front();
            free_.erase(t);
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
        if (free_.count(t) != 0) {
            Log::Errorf("already recycled : ", t->Object().Name());
            return;
        }
        stack_.push_back(t);
        free_.insert(t);
    }

    void RecycleAll() {
        stack_.clear();
        free_.clear();
        for (T* t : list_) {
            t->Object().SetActive(false);
            stack_.push_back(t);
            free_.insert(t);
        }
    }

    bool IsFree(const T* t) const { return free_.count(const_cast<T*>(t)) != 0; }
    size_t FreeCount() const { return stack_.size(); }

private:
    Scene* scene_;
    T* template_;
    std::vector<T*> list_;
    std::deque<T*> stack_;  // free instances, oldest first
    std::set<T*> free_;     // the same instances, for the membership test
    bool supportInterface_ = true;
    bool inited_ = false;
};

}  // namespace qv
