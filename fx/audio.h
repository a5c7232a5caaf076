#pragma once
// Sound cues by name. Gameplay and interface code ask for a cue ("Jump",
// "Collision"); the scene's audio object collects the requests of a frame and,
// once per frame after the frame's other work, asks the mixer to play each
// requested cue once. A cue requested several times in one frame sounds once.
//
// Volumes live in the preference storage under "Music" and "Sound" (first run:
// 0.75 and 1) and are applied to the mixer's master volumes. Without a mixer
// volumes read 0 and nothing plays; requests made while no audio object is
// live are ignored.
//
// The collected requests are flushed by an engine frame hook: when the audio
// object is created in the scene of the current engine, it hooks itself into
// that engine's frame (Engine::AddFrameHook) while it is active. The frame
// hooks run after the scene's frame updates, the frame waits and the tweens;
// the physics steps of a frame follow them, so the cues that the steps ask
// for sound at the next flush, one frame later at most. An audio object
// living elsewhere is flushed by its owner with Flush().
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "fx/audio_mixer.h"

namespace qv {

class Engine;
class FxContext;

class Audio : public Cloneable<Audio> {
public:
    // One requested cue of the current frame.
    struct Data {
        std::string name;
        bool reqPlay = false;
    };

    static constexpr std::string_view MusicKey = "Music";
    static constexpr std::string_view SoundKey = "Sound";
    static constexpr float DefaultMusicVolume = 0.75f;
    static constexpr float DefaultSoundVolume = 1.0f;

    Audio() = default;
    Audio(const Audio& other);
    ~Audio() override;

    // The session's live audio object (the one created last), or null.
    static Audio* Self(const FxContext& ctx);
    // The first-run defaults have been stored and the volumes applied.
    static bool Inited() { return inited_; }
    // Cues play at all; the settings screen flips it together with "Sound".
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The platform mixer (not owned; null: none). Set it before the audio
    // object is created so that Init applies the stored volumes to it.
    static void SetMixer(IAudioMixer* mixer) { mixer_ = mixer; }
    static IAudioMixer* Mixer() { return mixer_; }

    // Runs once: stores the first-run volumes where none are stored, applies
    // both, and enables cues when the stored sound volume is above 0.
    static void Init();
    // "Music" sets the mixer's music master volume, any other key its sound
    // master volume (when there is a mixer); the value is stored under the key
    // either way and saved when the preference store is bound to a file.
    static void SetVolume(std::string_view key, float value);
    // The mixer's music master volume for "Music", its sound master volume for
    // any other key; 0 without a mixer.
    static float GetVolume(std::string_view key);
    // Requests the cue `name` for this frame from the session's audio object.
    static void Play(FxContext& ctx, std::string_view name);

    // The cues of the game.
    static void Button(FxContext& ctx) { Play(ctx, "Button"); }
    static void Error(FxContext& ctx) { Play(ctx, "Error"); }
    static void Cancel(FxContext& ctx) { Play(ctx, "Cancel"); }
    static void Star(FxContext& ctx) { Play(ctx, "Star"); }
    static void Die(FxContext& ctx) { Play(ctx, "Die"); }
    static void Collision(FxContext& ctx) { Play(ctx, "Collision"); }
    static void Beep(FxContext& ctx) { Play(ctx, "Beep"); }
    static void Jump(FxContext& ctx) { Play(ctx, "Jump"); }
    static void ShowUp(FxContext& ctx) { Play(ctx, "ShowUp"); }

    // Forgets the process-wide state (initialisation, the enabled flag); the
    // mixer and the live object stay. For tests and a restart of the shell.
    static void Reset();

    // The end-of-frame work: plays every requested cue once at full volume
    // with no delay, then empties the play list.
    void Flush();
    const std::vector<Data>& PlayList() const { return playList_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Request(std::string_view name);
    void Unhook();

    // The player's sound settings and the device are the process's; each
    // session's cues go to its own audio object.
    static std::atomic<bool> inited_;
    static std::atomic<bool> enabled_;
    static std::atomic<IAudioMixer*> mixer_;

    std::vector<Data> playList_;
    Engine* engine_ = nullptr;  // the engine whose frame flushes this object (owns its scene)
    int frameHook_ = 0;
};

}  // namespace qv
