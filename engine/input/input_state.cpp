/*
 * Turns touch, mouse, key and window events into a picture of one frame that game code can poll.
 * Event methods change the live state at once, unless that would hide an edge already made this
 * frame, such as a release meeting its own press. Such an event is queued, and later ones for the
 * same touch, key or button line up behind it. NewFrame clears the edges and replays the queue
 * through the same methods, which may queue an event again. It has to run before a frame's events
 * are fed, or old edges would linger.
 */
#include "engine/input/input_state.h"

#include <utility>

namespace qv {

namespace {

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

InputState::Family InputState::FamilyOf(EventKind kind) {
    switch (kind) {
        case EventKind::FingerDown:
        case EventKind::FingerMove:
        case EventKind::FingerUp:
        case EventKind::FingerCancel: return Family::Touch;
        case EventKind::KeyDown:
        case EventKind::KeyUp: return Family::Key;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: return Family::Button;
    }
    return Family::Touch;
}

// Matches on family as well as id because the numbers overlap: id 1 can be a finger, Key::Left or
// the right mouse button, and one must not block another.
bool InputState::IsHeldBack(Family family, int64_t id) const {
    for (const Held& e : heldBack_) {
        if (FamilyOf(e.kind) == family && e.id == id) return true;
    }
    return false;
}

void InputState::HoldBack(EventKind kind, int64_t id, Vec2 position, KeySource source) {
    heldBack_.push_back({kind, id, position, source});
}

Touch* InputState::FindMutable(int64_t id) {
    for (Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

const Touch* InputState::FindTouch(int64_t id) const {
    for (const Touch& t : touches_) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// Compacts touches_ and frameStart_ in step, so order is kept and an index means the same touch in
// both. If the first of two touches ended, the second moves from slot 1 to slot 0 in each list.
void InputState::NewFrame() {
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (IsOver(touches_[i].phase)) continue;
        Touch t = touches_[i];
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2::Zero();
        touches_[kept] = t;
        frameStart_[kept] = t.position;
        ++kept;
    }
    touches_.resize(kept);
    frameStart_.resize(kept);
    pressed_.reset();
    released_.reset();
    buttonsPressed_.reset();
    buttonsReleased_.reset();
    wheel_ = Vec2::Zero();
    text_.clear();
    resized_ = false;
    focusLost_ = false;

    // Replay what the previous frame held back; some of it may wait again.
    std::vector<Held> replay = std::move(heldBack_);
    // Apply can push into heldBack_ again, so the replay walks a separate list and starts with
    // this one empty. Down, up, down, up of one key within a frame plays out over three: pressed;
    // released and pressed again; released.
    heldBack_.clear();
    for (const Held& e : replay) Apply(e);
}

void InputState::Apply(const Held& e) {
    switch (e.kind) {
        case EventKind::FingerDown: FingerDown(e.id, e.position); break;
        case EventKind::FingerMove: FingerMove(e.id, e.position); break;
        case EventKind::FingerUp: FingerUp(e.id, e.position); break;
        case EventKind::FingerCancel: FingerCancel(e.id); break;
        case EventKind::KeyDown: KeyDown(static_cast<Key>(e.id), e.source); break;
        case EventKind::KeyUp: KeyUp(static_cast<Key>(e.id), e.source); break;
        case EventKind::ButtonDown: MouseButtonDown(static_cast<MouseButton>(e.id), e.position); break;
        case EventKind::ButtonUp: MouseButtonUp(static_cast<MouseButton>(e.id), e.position); break;
    }
}

void InputState::FingerDown(int64_t id, Vec2 position) {
    // Earlier events for this id are still waiting, and applying this one now would overtake them.
    if (IsHeldBack(Family::Touch, id)) {
        HoldBack(EventKind::FingerDown, id, position);
        return;
    }
    if (Touch* t = FindMutable(id)) {
        if (IsOver(t->phase)) {
            // The same id lifted earlier in this frame: the new press starts next frame.
            HoldBack(EventKind::FingerDown, id, position);
        } else {
            FingerMove(id, position);
        }
        return;
    }
    Touch t;
    t.id = id;
    t.position = position;
    t.startPosition = position;
    t.phase = TouchPhase::Began;
    // Both lists must grow together: moves and releases look up frameStart_ by the touch's index
    // here.
    touches_.push_back(t);
    frameStart_.push_back(position);
}

void InputState::FingerMove(int64_t id, Vec2 position) {
    if (IsHeldBack(Family::Touch, id)) {
        HoldBack(EventKind::FingerMove, id, position);
        return;
    }
    Touch* t = FindMutable(id);
    if (t == nullptr || IsOver(t->phase) || t->position == position) return;
    const auto index = static_cast<size_t>(t - touches_.data());
    t->position = position;
    // Measured from where the frame began, not from the last event: moves from x 10 to 14 and then
    // to 19 in one frame give 9, not 5.
    t->deltaPosition = position - frameStart_[index];
    // A touch that went down this frame keeps reading Began when it moves, so the press is not
    // lost; the delta still shows the movement.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::FingerUp(int64_t id, Vec2 position) {
    if (IsHeldBack(Family::Touch, id)) {
        HoldBack(EventKind::FingerUp, id, position);
        return;
    }
    Touch* t = FindMutable(id);
    if (t == nullptr || IsOver(t->phase)) return;
    // Ending the touch now would overwrite Began before a frame could show it. By the time of the
    // replay NewFrame has made it Stationary, so the release gets past this check.
    if (t->phase == TouchPhase::Began) {
        HoldBack(EventKind::FingerUp, id, position);
        return;
    }
    const auto index = static_cast<size_t>(t - touches_.data());
    t->position = position;
    t->deltaPosition = position - frameStart_[index];
    t->phase = TouchPhase::Ended;
}

void InputState::FingerCancel(int64_t id) {
    if (IsHeldBack(Family::Touch, id)) {
        HoldBack(EventKind::FingerCancel, id, {});
        return;
    }
    Touch* t = FindMutable(id);
    if (t == nullptr || IsOver(t->phase)) return;
    if (t->phase == TouchPhase::Began) {
        HoldBack(EventKind::FingerCancel, id, {});
        return;
    }
    t->phase = TouchPhase::Canceled;
}

void InputState::MouseButtonDown(MouseButton button, Vec2 position) {
    mouse_ = position;
    const auto id = static_cast<int64_t>(button);
    if (IsHeldBack(Family::Button, id)) {
        HoldBack(EventKind::ButtonDown, id, position);
        return;
    }
    if (buttonsHeld_.test(Index(button))) return;
    buttonsHeld_.set(Index(button));
    buttonsPressed_.set(Index(button));
    // The touch checks its own queue, apart from the button's. When a button held since an earlier
    // frame is released and pressed again in one frame, both button edges show at once, while the
    // new touch waits because the old one still reads Ended.
    if (button == MouseButton::Left) FingerDown(MouseTouchId, position);
}

void InputState::MouseButtonUp(MouseButton button, Vec2 position) {
    mouse_ = position;
    const auto id = static_cast<int64_t>(button);
    if (IsHeldBack(Family::Button, id)) {
        HoldBack(EventKind::ButtonUp, id, position);
        return;
    }
    if (!buttonsHeld_.test(Index(button))) return;
    if (buttonsPressed_.test(Index(button))) {
        HoldBack(EventKind::ButtonUp, id, position);
        return;
    }
    buttonsHeld_.reset(Index(button));
    buttonsReleased_.set(Index(button));
    if (button == MouseButton::Left) FingerUp(MouseTouchId, position);
}

void InputState::MouseMove(Vec2 position) {
    mouse_ = position;
    if (buttonsHeld_.test(Index(MouseButton::Left))) FingerMove(MouseTouchId, position);
}

void InputState::MouseWheel(Vec2 delta) { wheel_ += delta; }

void InputState::KeyDown(Key key, KeySource source, bool repeat) {
    // Unknown and out-of-range keys stop here, before the value indexes holders_, so callers may
    // pass on keys they could not map.
    if (key == Key::Unknown || static_cast<size_t>(key) >= KeyCount || repeat) return;
    const auto id = static_cast<int64_t>(key);
    if (IsHeldBack(Family::Key, id)) {
        HoldBack(EventKind::KeyDown, id, {}, source);
        return;
    }
    const auto i = static_cast<size_t>(key);
    const auto bit = static_cast<uint8_t>(source);
    if ((holders_[i] & bit) != 0) return;
    // Only the first holder makes the press edge. Keyboard (1) and then Gamepad (2) leave 3 in
    // holders_ with one press.
    const bool first = holders_[i] == 0;
    holders_[i] = static_cast<uint8_t>(holders_[i] | bit);
    if (!first) return;
    held_.set(i);
    pressed_.set(i);
}

void InputState::KeyUp(Key key, KeySource source) {
    if (key == Key::Unknown || static_cast<size_t>(key) >= KeyCount) return;
    const auto id = static_cast<int64_t>(key);
    const auto i = static_cast<size_t>(key);
    if (IsHeldBack(Family::Key, id)) {
        HoldBack(EventKind::KeyUp, id, {}, source);
        return;
    }
    const auto bit = static_cast<uint8_t>(source);
    if ((holders_[i] & bit) == 0) return;
    // Tested before the same-frame check below, since a release without an edge has nothing to
    // wait for: with 3 held, the keyboard's release leaves 2 at once.
    if (holders_[i] != bit) {
        // Someone else still holds it: no edge.
        holders_[i] = static_cast<uint8_t>(holders_[i] & ~bit);
        return;
    }
    // The holder's bit stays set while the release waits, so GetKey still reads true in the frame
    // of the press.
    if (pressed_.test(i)) {
        HoldBack(EventKind::KeyUp, id, {}, source);
        return;
    }
    holders_[i] = 0;
    held_.reset(i);
    released_.set(i);
}

void InputState::TextInput(std::string_view utf8) { text_.append(utf8); }

void InputState::WindowResized(int width, int height) {
    width_ = width;
    height_ = height;
    resized_ = true;
}

// Touches are cancelled before the buttons are let go. The left button's FingerUp then finds its
// touch already over, and the touch reads Canceled rather than Ended. If the press came in this
// same frame, cancel and release are both queued, in that order, with the same outcome.
void InputState::FocusLost() {
    focusLost_ = true;
    std::vector<int64_t> ids;
    for (const Touch& t : touches_) ids.push_back(t.id);
    for (int64_t id : ids) FingerCancel(id);
    for (size_t i = 0; i < KeyCount; ++i) {
        // Each source lets go by itself, so a key held by several gives its release edge with the
        // last one.
        for (KeySource source : {KeySource::Keyboard, KeySource::Gamepad, KeySource::Script}) {
            if ((holders_[i] & static_cast<uint8_t>(source)) != 0) KeyUp(static_cast<Key>(i), source);
        }
    }
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        if (buttonsHeld_.test(Index(b))) MouseButtonUp(b, mouse_);
    }
}

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "Began";
}

}  // namespace qv
