#include "fx/audio.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"

namespace qv {

Audio* Audio::self_ = nullptr;
bool Audio::inited_ = false;
bool Audio::enabled_ = true;
IAudioMixer* Audio::mixer_ = nullptr;

// A copy (a template's clone) starts with an empty play list and no hook.
Audio::Audio(const Audio& other) : Cloneable<Audio>(other) {}

Audio::~Audio() {
    if (self_ == this) self_ = nullptr;
}

void Audio::Init() {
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
    if (mixer_ != nullptr) {
        if (key == MusicKey) {
            mixer_->SetMusicVolume(value);
        } else {
            mixer_->SetSoundVolume(value);
        }
    }
    Prefs& prefs = Prefs::Default();
    prefs.SetFloat(key, value);
    // A store that is not bound to a file (tests, tools) keeps it in memory.
    if (!prefs.File().empty()) prefs.Save();
}

float Audio::GetVolume(std::string_view key) {
    if (mixer_ == nullptr) return 0.0f;
    return key == MusicKey ? mixer_->MusicVolume() : mixer_->SoundVolume();
}

void Audio::Play(std::string_view name) {
    Init();
    if (!enabled_ || mixer_ == nullptr || mixer_->SoundVolume() <= 0.0f) return;
    if (self_ == nullptr || !self_->IsActiveAndEnabled()) return;
    self_->Request(name);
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
        if (mixer_ != nullptr) mixer_->PlaySound(d.name, 1.0f, 0.0f);
        d.reqPlay = false;
    }
    playList_.clear();
}

void Audio::Reset() {
    inited_ = false;
    enabled_ = true;
}

void Audio::OnCreated() {
    self_ = this;
    Init();
}

void Audio::OnEnabled() {
    Engine* engine = Engine::Current();
    if (engine == nullptr || &engine->GetScene() != Object().GetScene()) return;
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
    if (self_ == this) self_ = nullptr;
}

void Audio::Unhook() {
    if (engine_ != nullptr) engine_->RemoveFrameHook(frameHook_);
    engine_ = nullptr;
    frameHook_ = 0;
}

}  // namespace qv
