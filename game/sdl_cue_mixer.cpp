/*
 * Puts the game's sound calls on one owned SDL mixer. Open must come first: it opens the device
 * and loads the sounds and music once, and later calls are passed on to that mixer. A missing
 * device is not a failure here, since the object is still built and reports itself as not
 * available.
 */
#include "game/sdl_cue_mixer.h"

#include <SDL_error.h>

#include <string>

#include "engine/audio/sdl_audio_mixer.h"
#include "engine/log/log.h"

namespace qv {

SdlCueMixer::SdlCueMixer(std::unique_ptr<SdlAudioMixer> mixer) : mixer_(std::move(mixer)) {}
SdlCueMixer::~SdlCueMixer() = default;

std::unique_ptr<SdlCueMixer> SdlCueMixer::Open(const std::filesystem::path& generatedDir) {
    // SDL keeps its last error text until it is cleared, so an earlier failure could otherwise be
    // logged below as the reason for having no device.
    SDL_ClearError();
    std::unique_ptr<SdlAudioMixer> mixer = SdlAudioMixer::Open();
    if (mixer == nullptr) return nullptr;
    if (!mixer->Available()) {
        const std::string reason = SDL_GetError();
        Log::Warningf("audio: no sound device (", reason.empty() ? "none opened" : reason, "); playing silent");
    } else {
        const size_t sounds = mixer->LoadSoundFolder(generatedDir / "Sounds");
        const size_t tracks = mixer->LoadMusicFolder(generatedDir / "Music");
        if (sounds == 0) Log::Warningf("Audio: no cue sounds in ", (generatedDir / "Sounds").string());
        if (tracks == 0) Log::Warningf("Audio: no music in ", (generatedDir / "Music").string());
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SdlCueMixer>(new SdlCueMixer(std::move(mixer)));
}

bool SdlCueMixer::Available() const { return mixer_->Available(); }

void SdlCueMixer::StartMusic() {
    // Track 0 exists only when the music folder yielded at least one track.
    if (mixer_->Available() && mixer_->MusicCount() > 0) mixer_->PlayMusic(0);
}

void SdlCueMixer::Update(double realSeconds) { mixer_->Update(realSeconds); }

void SdlCueMixer::PlaySound(std::string_view name, float volume, float delaySeconds) {
    mixer_->Play(name, volume, delaySeconds);
}
float SdlCueMixer::MusicVolume() const { return mixer_->MusicVolume(); }
void SdlCueMixer::SetMusicVolume(float volume) { mixer_->SetMusicVolume(volume); }
float SdlCueMixer::SoundVolume() const { return mixer_->SoundVolume(); }
void SdlCueMixer::SetSoundVolume(float volume) { mixer_->SetSoundVolume(volume); }

}  // namespace qv
