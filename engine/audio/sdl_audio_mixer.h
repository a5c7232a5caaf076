#pragma once
// The SDL_mixer audio mixer: named sound groups, a music playlist that loops
// one track at a time, and the music and sound master volumes (0..1).
//
// Open() starts SDL's audio and opens the default device. When no device
// opens (no sound hardware, a driver that does not exist) the mixer still
// exists in its null mode, which stands for "no mixer": Available() is
// false, both volumes read 0, setting them does nothing, nothing plays, and
// sound group names are still listed. A device that opened, SDL's dummy
// driver included, reads back the volumes it was given. The game's cue
// service should be handed this mixer only when Available(), so that it
// sees "no mixer" exactly when there is no device.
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

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace qv {

class SdlAudioMixer {
public:
    enum class GroupMode { First, Cycle };

    // Null only while another SdlAudioMixer is open.
    static std::unique_ptr<SdlAudioMixer> Open();
    ~SdlAudioMixer();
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

    bool Available() const { return open_; }
    float MusicVolume() const { return open_ ? musicVolume_ : 0.0f; }
    float SoundVolume() const { return open_ ? soundVolume_ : 0.0f; }
    // Clamped to 0..1.
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);

    bool HasSound(std::string_view name) const;
    // Plays the named group once at `volume` (1: full, before the sound
    // master volume) now, or after `delaySeconds` of Update time. False when
    // nothing plays or is scheduled (no device, no such group, every
    // channel busy).
    bool Play(std::string_view name, float volume = 1.0f, float delaySeconds = 0.0f);
    // Advances the clock of delayed sounds and starts those that are due, in
    // the order they were asked for. Call once per frame with real time.
    void Update(double realSeconds);
    size_t PendingSounds() const { return pending_.size(); }

    size_t MusicCount() const { return music_.size(); }
    // Plays playlist track `index` in a loop, replacing what plays; false
    // when there is no such track or no device.
    bool PlayMusic(size_t index);
    void StopMusic();

private:
    struct Group {
        std::vector<Mix_Chunk*> sounds;
        GroupMode mode = GroupMode::First;
        size_t next = 0;
    };

    struct Pending {
        std::string name;
        float volume;
        double due;
    };

    explicit SdlAudioMixer(bool open) : open_(open) {}
    bool Start(std::string_view name, float volume);

    bool open_;
    bool sdlAudio_ = false;
    std::map<std::string, Group, std::less<>> groups_;
    std::vector<Mix_Music*> music_;
    std::vector<Pending> pending_;
    double clock_ = 0.0;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    int lastPlayed_ = -1;
    int currentMusic_ = -1;
};

}  // namespace qv
