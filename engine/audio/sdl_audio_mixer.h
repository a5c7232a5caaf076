#pragma once
// The SDL_mixer audio mixer. Open() starts SDL's audio and opens the default
// device; when that fails (no sound hardware, a driver that does not exist)
// the mixer still exists with no device and behaves as "no mixer" (see
// audio_mixer.h): sound group names are still listed, nothing plays.
//
// Sound groups come from a folder of WAV files named by cue: "Jump.wav" and
// "Jump.2.wav", "Jump.3.wav" ... form the group "Jump" (the plain name
// first, then by number). Playing a group plays its first sound, or, in
// Cycle mode, each sound in turn. Only one SdlAudioMixer may be open at a
// time; a second Open() while one lives fails.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qv {

class SdlAudioMixer final : public IAudioMixer {
public:
    enum class GroupMode { First, Cycle };

    // Null only while another SdlAudioMixer is open.
    static std::unique_ptr<SdlAudioMixer> Open();
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    // Every *.wav of `folder` as sound groups; returns the number of groups
    // added (files that fail to load are logged and skipped).
    size_t LoadSoundFolder(const std::filesystem::path& folder);
    // Adds one sound to the group `name` (made on first use).
    bool AddSound(const std::string& name, const std::filesystem::path& wav);
    void SetGroupMode(std::string_view name, GroupMode mode);
    // Appends a track (WAV or OGG) to the playlist.
    bool AddMusic(const std::filesystem::path& file);
    // Every *.wav and *.ogg of `folder`, by file name; returns how many were added.
    size_t LoadMusicFolder(const std::filesystem::path& folder);

    // Sound group names, in name order.
    std::vector<std::string> SoundNames() const;
    // The index within its group of the sound Play last started; -1 when none.
    int LastPlayedIndex() const { return lastPlayed_; }
    // The playlist track playing; -1 when none.
    int CurrentMusic() const { return currentMusic_; }

    bool Available() const override { return open_; }
    float MusicVolume() const override { return open_ ? musicVolume_ : 0.0f; }
    float SoundVolume() const override { return open_ ? soundVolume_ : 0.0f; }
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;
    bool HasSound(std::string_view name) const override;
    bool Play(std::string_view name) override;
    size_t MusicCount() const override { return music_.size(); }
    bool PlayMusic(size_t index) override;
    void StopMusic() override;

private:
    struct Group {
        std::vector<Mix_Chunk*> sounds;
        GroupMode mode = GroupMode::First;
        size_t next = 0;
    };

    explicit SdlAudioMixer(bool open) : open_(open) {}

    bool open_;
    bool sdlAudio_ = false;
    std::map<std::string, Group, std::less<>> groups_;
    std::vector<Mix_Music*> music_;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    int lastPlayed_ = -1;
    int currentMusic_ = -1;
};

}  // namespace qv
