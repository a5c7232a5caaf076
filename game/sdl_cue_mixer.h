#pragma once
// The cue service's mixer on the desktop: the SDL_mixer mixer with the
// generated cue sounds and the music loop. Hand it to Audio::SetMixer only
// when Available(), so that the cue service sees "no mixer" exactly when no
// audio device opened (SDL_AUDIODRIVER=dummy opens one that plays silence).
#include <filesystem>
#include <memory>

#include "engine/audio/sdl_audio_mixer.h"
#include "fx/audio_mixer.h"

namespace qv {

class SdlCueMixer : public IAudioMixer {
public:
    // Opens the device and loads <generated>/Sounds and <generated>/Music.
    // Null only while another mixer is open.
    static std::unique_ptr<SdlCueMixer> Open(const std::filesystem::path& generatedDir);

    bool Available() const { return mixer_->Available(); }
    SdlAudioMixer& Mixer() { return *mixer_; }

    // Starts the music loop (the first track) when there is one.
    void StartMusic();
    // Runs the mixer's clock of delayed sounds; once per frame with real time.
    void Update(double realSeconds) { mixer_->Update(realSeconds); }

    void PlaySound(std::string_view name, float volume, float delaySeconds) override {
        mixer_->Play(name, volume, delaySeconds);
    }
    float MusicVolume() const override { return mixer_->MusicVolume(); }
    void SetMusicVolume(float volume) override { mixer_->SetMusicVolume(volume); }
    float SoundVolume() const override { return mixer_->SoundVolume(); }
    void SetSoundVolume(float volume) override { mixer_->SetSoundVolume(volume); }

private:
    explicit SdlCueMixer(std::unique_ptr<SdlAudioMixer> mixer) : mixer_(std::move(mixer)) {}
    std::unique_ptr<SdlAudioMixer> mixer_;
};

}  // namespace qv
