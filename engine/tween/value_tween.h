#pragma once
// A tween of a value read and written through a getter and a setter: float,
// Vec2, Vec3 or Color, interpolated component by component. Internal to the
// tween facility (TweenManager::To creates them).
#include <array>
#include <cstddef>
#include <functional>

#include "engine/math/vec.h"
#include "engine/tween/tween_core.h"

namespace qv::detail {

// The components of a tweenable value.
template <typename T>
struct TweenComponents;

template <>
struct TweenComponents<float> {
    using Array = std::array<float, 1>;
    static Array Split(float v) { return {v}; }
    static float Join(const Array& a) { return a[0]; }
};
template <>
struct TweenComponents<Vec2> {
    using Array = std::array<float, 2>;
    static Array Split(Vec2 v) { return {v.x, v.y}; }
    static Vec2 Join(const Array& a) { return {a[0], a[1]}; }
};
template <>
struct TweenComponents<Vec3> {
    using Array = std::array<float, 3>;
    static Array Split(Vec3 v) { return {v.x, v.y, v.z}; }
    static Vec3 Join(const Array& a) { return {a[0], a[1], a[2]}; }
};
template <>
struct TweenComponents<Color> {
    using Array = std::array<float, 4>;
    static Array Split(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Join(const Array& a) { return {a[0], a[1], a[2], a[3]}; }
};

template <typename T>
class ValueTween final : public TweenCore {
public:
    using Components = TweenComponents<T>;
    using Array = typename Components::Array;

    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : TweenCore(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(Components::Split(end)) {}

protected:
    void Capture(bool relative) override {
        start_ = Components::Split(getter_());
        if (relative) end_ = Offset(start_, end_, 1);
    }

    void Reverse(bool relative) override {
        const Array current = Components::Split(getter_());
        start_ = relative ? Offset(current, end_, 1) : end_;
        end_ = current;
        setter_(Components::Join(start_));
    }

    void Apply(float fraction, int increments) override {
        Array from = start_;
        Array to = end_;
        if (increments != 0) {
            Array change;
            for (size_t i = 0; i < change.size(); ++i) change[i] = end_[i] - start_[i];
            from = Offset(start_, change, increments);
            to = Offset(end_, change, increments);
        }
        Array value;
        for (size_t i = 0; i < value.size(); ++i) value[i] = Lerp(from[i], to[i], fraction);
        setter_(Components::Join(value));
    }

private:
    // Exact at both ends, and constant when a == b (no rounding wobble on
    // components that do not change). Fractions past 1 (overshooting eases)
    // extrapolate.
    static float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

    static Array Offset(const Array& base, const Array& step, int times) {
        Array out;
        const float k = static_cast<float>(times);
        for (size_t i = 0; i < out.size(); ++i) out[i] = base[i] + step[i] * k;
        return out;
    }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    Array start_{};
    Array end_;
};

}  // namespace qv::detail
