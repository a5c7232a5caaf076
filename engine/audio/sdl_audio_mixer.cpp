/*
 * Plays named sound groups and a looping music playlist through SDL_mixer, which keeps its state
 * per process. Open starts the audio system and the device, the load methods fill the groups and
 * the playlist, and Play either starts a sound at once or queues it for Update. If no device
 * opens, the object still exists and open_ keeps its methods away from the mixer library. The
 * destructor takes everything down in the reverse order and lets the next Open succeed.
 */
#include "engine/audio/sdl_audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <tuple>

#include "engine/log/log.h"

namespace qv {

namespace {

// True from Open until the destructor, also when no device opened. Two mixers would share the
// library's channels and volumes, and the first one destroyed would close the device under the
// other.
bool mixerLive = false;

constexpr int Frequency = 44100;
constexpr int Channels = 2;
// At 44100 frames a second, 1024 frames are about 23 ms of sound per buffer.
constexpr int ChunkFrames = 1024;
// At most 16 sounds play at once; while all are busy, Start returns false.
constexpr int MixingChannels = 16;

// Maps 0..1 to the library's 0..128 and rounds to the nearest step: 0.75 gives 96.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// "Jump" -> ("Jump", 0); "Jump.2" -> ("Jump", 2); "Jump.x" -> ("Jump.x", 0).
std::pair<std::string, long> CueOf(const std::string& stem) {
    const auto dot = stem.rfind('.');
    // A name with no dot, or with the dot first or last, has no number to split off and stays
    // whole.
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) return {stem, 0};
    const std::string digits = stem.substr(dot + 1);
    // Six digits at most, so std::stol cannot overflow; "Jump.1234567" becomes a group of its own.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 6) {
        return {stem, 0};
    }
    return {stem.substr(0, dot), std::stol(digits)};
}

std::vector<std::filesystem::path> FilesWith(const std::filesystem::path& folder,
                                             std::initializer_list<const char*> extensions) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the caller gets an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string ext = entry.path().extension().string();
        for (const char* e : extensions) {
            if (ext == e) files.push_back(entry.path());
        }
    }
    if (ec) Log::Warningf("Audio: cannot list '", folder.string(), "': ", ec.message());
    // Directory order is unspecified; sorting keeps playlist indices the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open() {
    if (mixerLive) {
        Log::Error("Audio: a mixer is already open");
        return nullptr;
    }
    bool sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    bool open = false;
    if (!sdlAudio) {
        Log::Warningf("Audio: no sound (the audio system did not start: ", SDL_GetError(), ")");
    } else if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, Channels, ChunkFrames) != 0) {
        Log::Warningf("Audio: no sound (no audio device opened: ", Mix_GetError(), ")");
        // Undone here, and the flag cleared, so that the destructor does not quit the audio system
        // a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio = false;
    } else {
        open = true;
        Mix_AllocateChannels(MixingChannels);
    }
    mixerLive = true;
    // The constructor is private, so std::make_unique cannot be used.
    auto mixer = std::unique_ptr<SdlAudioMixer>(new SdlAudioMixer(open));
    mixer->sdlAudio_ = sdlAudio;
    if (open) {
        Mix_MasterVolume(MIX_MAX_VOLUME);
        Mix_VolumeMusic(MIX_MAX_VOLUME);
    }
    return mixer;
}

SdlAudioMixer::~SdlAudioMixer() {
    // Playback stops first, because a channel must not read a chunk that is being freed. Chunks
    // and music are then freed before the device closes.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, group] : groups_) {
        for (Mix_Chunk* c : group.sounds) Mix_FreeChunk(c);
    }
    for (Mix_Music* m : music_) Mix_FreeMusic(m);
    if (open_) Mix_CloseAudio();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerLive = false;
}

size_t SdlAudioMixer::LoadSoundFolder(const std::filesystem::path& folder) {
    std::vector<std::tuple<std::string, long, std::filesystem::path>> cues;
    for (const auto& file : FilesWith(folder, {".wav"})) {
        auto [name, number] = CueOf(file.stem().string());
        cues.emplace_back(std::move(name), number, file);
    }
    // Sorts by name, then by number, giving Jump, Jump.2, Jump.10. By file name alone,
    // "Jump.10.wav" would come before "Jump.2.wav".
    std::sort(cues.begin(), cues.end());
    const size_t before = groups_.size();
    for (const auto& [name, number, file] : cues) AddSound(name, file);
    // Counts new groups only; files that join an existing group do not add to it.
    return groups_.size() - before;
}

bool SdlAudioMixer::AddSound(const std::string& name, const std::filesystem::path& wav) {
    if (name.empty()) return false;
    if (!open_) {
        // Without a device nothing can be decoded; the name is still known.
        groups_[name];
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(wav.string().c_str());
    if (chunk == nullptr) {
        Log::Warningf("Audio: cannot load '", wav.string(), "': ", Mix_GetError());
        return false;
    }
    Mix_VolumeChunk(chunk, MIX_MAX_VOLUME);
    // The group is made only after the file has loaded, so a failed load leaves no empty group.
    // The group owns the chunk until the destructor.
    groups_[name].sounds.push_back(chunk);
    return true;
}

// Unknown names are ignored, so the group must be loaded before its mode is set.
void SdlAudioMixer::SetGroupMode(std::string_view name, GroupMode mode) {
    if (auto it = groups_.find(name); it != groups_.end()) it->second.mode = mode;
}

bool SdlAudioMixer::AddMusic(const std::filesystem::path& file) {
    if (!open_) return false;
    Mix_Music* m = Mix_LoadMUS(file.string().c_str());
    if (m == nullptr) {
        Log::Warningf("Audio: cannot load the music '", file.string(), "': ", Mix_GetError());
        return false;
    }
    music_.push_back(m);
    return true;
}

size_t SdlAudioMixer::LoadMusicFolder(const std::filesystem::path& folder) {
    size_t added = 0;
    for (const auto& file : FilesWith(folder, {".wav", ".ogg"})) {
        if (AddMusic(file)) ++added;
    }
    return added;
}

std::vector<std::string> SdlAudioMixer::SoundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : groups_) names.push_back(name);
    return names;
}

void SdlAudioMixer::SetMusicVolume(float volume) {
    if (!open_) return;
    // Keeps the clamped value itself, so 0.33 reads back as 0.33 although the device is given step
    // 42.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(MixerVolume(musicVolume_));
}

void SdlAudioMixer::SetSoundVolume(float volume) {
    if (!open_) return;
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(MixerVolume(soundVolume_));
}

bool SdlAudioMixer::HasSound(std::string_view name) const {
    const auto it = groups_.find(name);
    // Without a device groups hold no sounds, so the name alone counts.
    return it != groups_.end() && (!open_ || !it->second.sounds.empty());
}

bool SdlAudioMixer::Play(std::string_view name, float volume, float delaySeconds) {
    if (!HasSound(name) || !open_) return false;
    if (delaySeconds > 0.0f) {
        // The due time is absolute on the Update clock, and the name is copied because the view
        // may not live that long. True here means queued; whether a channel is free is settled
        // when the sound is due.
        pending_.push_back({std::string(name), volume, clock_ + static_cast<double>(delaySeconds)});
        return true;
    }
    return Start(name, volume);
}

bool SdlAudioMixer::Start(std::string_view name, float volume) {
    const auto it = groups_.find(name);
    if (it == groups_.end() || it->second.sounds.empty()) return false;
    Group& g = it->second;
    // With three sounds, next runs 1, 2, 3, and 3 % 3 starts again at 0.
    const size_t index = g.mode == GroupMode::Cycle ? g.next % g.sounds.size() : 0;
    const int channel = Mix_PlayChannel(-1, g.sounds[index], 0);
    if (channel < 0) return false;  // every channel busy
    // The channel is known only after the sound starts, and it may still have the volume of an
    // earlier sound.
    Mix_Volume(channel, MixerVolume(volume));
    // Also set in First mode, so a group switched to Cycle goes on with its second sound.
    g.next = index + 1;
    lastPlayed_ = static_cast<int>(index);
    return true;
}

void SdlAudioMixer::Update(double realSeconds) {
    // Negative time is ignored, so the clock never runs backwards.
    clock_ += std::max(realSeconds, 0.0);
    // Due sounds start in the order asked for; the rest keep waiting.
    std::vector<Pending> waiting;
    std::vector<Pending> due;
    for (Pending& p : pending_) (p.due <= clock_ ? due : waiting).push_back(std::move(p));
    pending_ = std::move(waiting);
    for (const Pending& p : due) Start(p.name, p.volume);
}

bool SdlAudioMixer::PlayMusic(size_t index) {
    if (!open_ || index >= music_.size()) return false;
    // -1 repeats the track until it is stopped or replaced.
    if (Mix_PlayMusic(music_[index], -1) != 0) {
        Log::Warningf("Audio: cannot play music track ", index, ": ", Mix_GetError());
        return false;
    }
    currentMusic_ = static_cast<int>(index);
    return true;
}

void SdlAudioMixer::StopMusic() {
    if (open_) Mix_HaltMusic();
    currentMusic_ = -1;
}

}  // namespace qv
