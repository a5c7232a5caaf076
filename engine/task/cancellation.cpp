#include "engine/task/cancellation.h"

#include <algorithm>

namespace qv {

const char* TaskCanceled::what() const noexcept { return "The task was canceled"; }

namespace detail {

void CancellationState::Cancel() {
    if (canceled || disposed) return;
    canceled = true;
    // Take the list first: a linked source may be the last owner of states
    // that go away while we walk.
    std::vector<std::weak_ptr<CancellationState>> children = std::move(linked);
    linked.clear();
    for (const auto& weak : children) {
        if (auto child = weak.lock()) child->Cancel();
    }
}

}  // namespace detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceled();
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationSource CancellationSource::CreateLinked(const CancellationToken& parent) {
    CancellationSource source;
    const auto& parentState = parent.state_;
    if (!parentState) return source;
    if (parentState->canceled) {
        source.state_->canceled = true;
        return source;
    }
    if (parentState->disposed) return source;  // can never be cancelled any more
    auto& linked = parentState->linked;
    if (linked.size() >= parentState->linkedPruneAt) {
        // Drop the links of sources that are gone; amortised over the additions.
        std::erase_if(linked, [](const std::weak_ptr<detail::CancellationState>& w) { return w.expired(); });
        parentState->linkedPruneAt = std::max<size_t>(8, linked.size() * 2);
    }
    linked.push_back(source.state_);
    return source;
}

void CancellationSource::Cancel() {
    if (state_) state_->Cancel();
}

void CancellationSource::Dispose() {
    if (!state_) return;
    state_->disposed = true;
    state_->linked.clear();
}

}  // namespace qv
