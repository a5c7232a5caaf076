#pragma once
// A list of listeners called in the order they were added.
#include <functional>
#include <utility>
#include <vector>

namespace qv {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        const int id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.run = nullptr;
    }
    void Clear() { listeners_.clear(); }
    // Listeners added while raising are called from the next raise on.
    void Raise(Args... args) {
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].run) listeners_[i].run(args...);
        }
        std::erase_if(listeners_, [](const Entry& e) { return !e.run; });
    }

private:
    struct Entry {
        int id;
        Listener run;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace qv
