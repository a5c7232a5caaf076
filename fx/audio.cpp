#include "fx/audio.h"

#include <mutex>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "fx/fx_context.h"

namespace qv {

std::atomic<bool> Audio::inited_{false};
std::atomic<bool> Audio::enabled_{true};
std::atomic<IAudioMixer*> Audio::mixer_{nullptr};

namespace {
// Sessions on several threads may create their audio objects at once; the
// first-run defaults are stored once.
std::mutex initMutex;
}  // namespace

// A copy (a template's clone) starts with an empty play list and no hook.
Audio::Audio(const Audio& other) : Cloneable<Audio>(other) {}

Audio::~Audio() = default;

namespace {

// The session's record of its audio object forgets `audio` (a session that is
// already gone has left the scene).
void Forget(const SceneObject& object, const Audio* audio) {
    if (FxContext* ctx = FxContext::Find(object); ctx != nullptr && ctx->GetAudio() == audio) ctx->SetAudio(nullptr);
}

}  // namespace

Audio* Audio::Self(const FxContext& ctx) { return ctx.GetAudio(); }

void Audio::Init() {
    if (inited_) return;
    const std::lock_guard<std::mutex> lock(initMutex);
    if (inited_) return;
    Prefs& prefs = Prefs::Default();
    if (!prefs.HasKey(MusicKey)) prefs.SetFloat(MusicKey, DefaultMusicVolume);
    if (!prefs.HasKey(SoundKey)) prefs.SetFloat(SoundKey, DefaultSoundVolume);
    const float music = prefs.GetFloat(MusicKey, DefaultMusicVolume);
    const float sound = prefs.GetFloat(SoundKey, DefaultSoundVolume);
    SetVolume(MusicKey, music);
    SetVolume(SoundKey, sound);
    inited_ = true;
    enabled_ = sound > 0.0f;
}

void Audio::SetVolume(std::string_view key, float value) {
    if (IAudioMixer* mixer = mixer_.load()) {
        if (key == MusicKey) {
            mixer->SetMusicVolume(value);
        } else {
            mixer->SetSoundVolume(value);
        }
    }
    Prefs& prefs = Prefs::Default();
    prefs.SetFloat(key, value);
    // A store that is not bound to a file (tests, tools) keeps it in memory.
    if (!prefs.File().empty()) prefs.Save();
}

float Audio::GetVolume(std::string_view key) {
    IAudioMixer* mixer = mixer_.load();
    if (mixer == nullptr) return 0.0f;
    return key == MusicKey ? mixer->MusicVolume() : mixer->SoundVolume();
}

void Audio::Play(FxContext& ctx, std::string_view name) {
    Init();
    // The observer hears every request, also those that will not sound (no
    // mixer, sound off, no live audio object).
    if (IFxEventSink* events = ctx.FxEvents()) events->OnCueRequested(name);
    IAudioMixer* mixer = mixer_.load();
    if (!enabled_ || mixer == nullptr || mixer->SoundVolume() <= 0.0f) return;
    Audio* self = ctx.GetAudio();
    if (self == nullptr || !self->IsActiveAndEnabled()) return;
    self->Request(name);
}

void Audio::Request(std::string_view name) {
    for (Data& d : playList_) {
        if (d.name == name) {
            d.reqPlay = true;
            return;
        }
    }
    playList_.push_back({std::string(name), true});
}

void Audio::Flush() {
    for (Data& d : playList_) {
        if (!d.reqPlay) continue;
        if (IAudioMixer* mixer = mixer_.load()) mixer->PlaySound(d.name, 1.0f, 0.0f);
        d.reqPlay = false;
    }
    playList_.clear();
}

void Audio::Reset() {
    inited_ = false;
    enabled_ = true;
}

void Audio::OnCreated() {
    if (FxContext* ctx = FxContext::Find(Object())) ctx->SetAudio(this);
    Init();
}

void Audio::OnEnabled() {
    Engine* engine = Engine::Of(Object());
    if (engine == nullptr) return;
    engine_ = engine;
    frameHook_ = engine->AddFrameHook([this](double) { Flush(); });
}

void Audio::OnDisabled() {
    Unhook();
    // Requests of an inactive object would sound when it comes back: drop them.
    playList_.clear();
}

void Audio::OnDestroyed() {
    Unhook();
    Forget(Object(), this);
}

void Audio::Unhook() {
    if (engine_ != nullptr) engine_->RemoveFrameHook(frameHook_);
    engine_ = nullptr;
    frameHook_ = 0;
}

}  // namespace qv
