#pragma once
// The frame rate a played window is paced to, from its display's refresh
// rate: the display's own rate, but never above 120 frames a second (no use
// drawing faster for this game) nor below 60 (a 50 Hz display still plays
// at 60); 60 when the rate could not be read.
namespace qv {

inline constexpr int MinFrameRate = 60;
inline constexpr int MaxFrameRate = 120;

constexpr int TargetFrameRate(int refreshHz, bool queryOk) {
    if (!queryOk) return MinFrameRate;
    const int capped = refreshHz < MaxFrameRate ? refreshHz : MaxFrameRate;
    return capped > MinFrameRate ? capped : MinFrameRate;
}

}  // namespace qv
