#pragma once
// The sound mixer as the cue service sees it: named sound groups played at a
// volume after a delay, and two master volumes (music playlist and sound
// effects). The device-backed mixer lives with the platform's audio facility;
// NullAudioMixer serves headless runs and RecordingAudioMixer tests.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class IAudioMixer {
public:
    virtual ~IAudioMixer() = default;

    // Plays the sound group `name` once at `volume` (0..1) after `delaySeconds`.
    virtual void PlaySound(std::string_view name, float volume, float delaySeconds) = 0;

    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

// A mixer without a device: keeps its volumes, plays nothing.
class NullAudioMixer : public IAudioMixer {
public:
    void PlaySound(std::string_view, float, float) override {}
    float MusicVolume() const override { return music_; }
    void SetMusicVolume(float volume) override { music_ = volume; }
    float SoundVolume() const override { return sound_; }
    void SetSoundVolume(float volume) override { sound_ = volume; }

private:
    float music_ = 1.0f;
    float sound_ = 1.0f;
};

// A mixer that remembers every sound it was asked to play, in order.
class RecordingAudioMixer : public NullAudioMixer {
public:
    struct Played {
        std::string name;
        float volume;
        float delaySeconds;
    };

    void PlaySound(std::string_view name, float volume, float delaySeconds) override {
        played_.push_back({std::string(name), volume, delaySeconds});
    }
    const std::vector<Played>& PlayedSounds() const { return played_; }
    // The names alone, in the order they were played.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Played& p : played_) names.push_back(p.name);
        return names;
    }
    void Clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

}  // namespace qv
