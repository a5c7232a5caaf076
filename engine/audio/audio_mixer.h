#pragma once
// What the game's sound service asks of an audio mixer: named sound groups
// played at full volume, a music playlist that loops one track at a time,
// and the music and sound master volumes (0..1). Headless code (the effect
// and cue services) holds an IAudioMixer; desktop builds hand it the SDL
// mixer, headless runs a NullAudioMixer. This header needs no SDL.
//
// "No mixer" means no sound device: Available() is false, both volumes read
// 0, setting them does nothing and nothing plays. A mixer whose device opened
// (SDL's dummy driver included) reads back the volumes it was given.
#include <cstddef>
#include <string_view>

namespace qv {

class IAudioMixer {
public:
    virtual ~IAudioMixer() = default;

    virtual bool Available() const = 0;
    virtual float MusicVolume() const = 0;
    virtual float SoundVolume() const = 0;
    // Clamped to 0..1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;

    virtual bool HasSound(std::string_view name) const = 0;
    // Plays the named sound group once at full volume (scaled by the sound
    // master volume); false when nothing plays.
    virtual bool Play(std::string_view name) = 0;

    virtual size_t MusicCount() const = 0;
    // Plays playlist track `index` in a loop, replacing what plays; false
    // when there is no such track or no device.
    virtual bool PlayMusic(size_t index) = 0;
    virtual void StopMusic() = 0;
};

// The mixer of headless runs: no device, nothing plays.
class NullAudioMixer final : public IAudioMixer {
public:
    bool Available() const override { return false; }
    float MusicVolume() const override { return 0.0f; }
    float SoundVolume() const override { return 0.0f; }
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
    bool HasSound(std::string_view) const override { return false; }
    bool Play(std::string_view) override { return false; }
    size_t MusicCount() const override { return 0; }
    bool PlayMusic(size_t) override { return false; }
    void StopMusic() override {}
};

}  // namespace qv
