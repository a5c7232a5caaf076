#pragma once
// The cue service's mixer on the desktop: the SDL_mixer mixer with the
// generated cue sounds and the music loop. Hand it to Audio::SetMixer only
// when Available(), so that the cue service sees "no mixer" exactly when no
// audio device opened (SDL_AUDIODRIVER=dummy opens one that plays silence).
#include <filesystem>
#include <memory>

#include "game/game_platform.h"

namespace qv {

class SdlAudioMixer;

class SdlCueMixer : public IGameSound {
public:
    // Opens the device and loads <generated>/Sounds and <generated>/Music.
    // When no device opens, says so in one line ("audio: no sound device
    // (the reason); playing silent") and is not Available(): the game runs
    // silent. Null only while another mixer is open.
    static std::unique_ptr<SdlCueMixer> Open(const std::filesystem::path& generatedDir);
    ~SdlCueMixer() override;
    SdlCueMixer(const SdlCueMixer&) = delete;
    SdlCueMixer& operator=(const SdlCueMixer&) = delete;

    bool Available() const;
    SdlAudioMixer& Mixer() { return *mixer_; }

    // Starts the music loop (the first track) when there is one.
    void StartMusic() override;
    void Update(double realSeconds) override;

    void PlaySound(std::string_view name, float volume, float delaySeconds) override;
    float MusicVolume() const override;
    void SetMusicVolume(float volume) override;
    float SoundVolume() const override;
    void SetSoundVolume(float volume) override;

private:
    explicit SdlCueMixer(std::unique_ptr<SdlAudioMixer> mixer);
    std::unique_ptr<SdlAudioMixer> mixer_;
};

}  // namespace qv
