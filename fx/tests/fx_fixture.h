#pragma once
// A headless engine with the scene's audio object on a recording mixer and the
// shipped effect templates loaded: the set-up of a level in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "fx/audio.h"
#include "fx/effect.h"

namespace qv::testing {

class FxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Default().DeleteAll();
        Audio::Reset();
        Audio::SetMixer(&mixer);
        Effect::SetEnabled(true);
        Effect::SetEnabledSource({});
        engine = std::make_unique<Engine>();
        audio = &engine->GetScene().CreateObject("Audio").AddComponent<Audio>();
    }
    void TearDown() override {
        Effect::Unload();
        engine.reset();
        Audio::SetMixer(nullptr);
        Audio::Reset();
        Effect::SetEnabled(true);
    }

    void LoadShippedEffects() { ASSERT_TRUE(Effect::Load(engine->GetScene(), Assets(QUORVEL_ASSETS_DIR))); }

    // The active instances of one pool that are not free.
    static size_t InUse(std::string_view name) {
        BasePool<BaseEffect>* pool = Effect::Pool(name);
        return pool == nullptr ? 0 : pool->Size() - pool->FreeCount();
    }

    RecordingAudioMixer mixer;
    std::unique_ptr<Engine> engine;
    Audio* audio = nullptr;
};

}  // namespace qv::testing
