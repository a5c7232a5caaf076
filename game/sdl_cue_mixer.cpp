#include "game/sdl_cue_mixer.h"

#include "engine/log/log.h"

namespace qv {

std::unique_ptr<SdlCueMixer> SdlCueMixer::Open(const std::filesystem::path& generatedDir) {
    std::unique_ptr<SdlAudioMixer> mixer = SdlAudioMixer::Open();
    if (mixer == nullptr) return nullptr;
    if (mixer->Available()) {
        const size_t sounds = mixer->LoadSoundFolder(generatedDir / "Sounds");
        const size_t tracks = mixer->LoadMusicFolder(generatedDir / "Music");
        if (sounds == 0) Log::Warningf("Audio: no cue sounds in ", (generatedDir / "Sounds").string());
        if (tracks == 0) Log::Warningf("Audio: no music in ", (generatedDir / "Music").string());
    }
    return std::unique_ptr<SdlCueMixer>(new SdlCueMixer(std::move(mixer)));
}

void SdlCueMixer::StartMusic() {
    if (mixer_->Available() && mixer_->MusicCount() > 0) mixer_->PlayMusic(0);
}

}  // namespace qv
