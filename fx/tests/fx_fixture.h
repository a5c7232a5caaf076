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
#include "fx/fx_context.h"

namespace qv::testing {

class FxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Default().DeleteAll();
        Audio::Reset();
        Audio::SetMixer(&mixer);
        engine = std::make_unique<Engine>();
        ctx = std::make_unique<FxContext>(engine->GetScene());
        Effect::SetEnabled(*ctx, true);
        Effect::SetEnabledSource(*ctx, {});
        audio = &engine->GetScene().CreateObject("Audio").AddComponent<Audio>();
    }
    void TearDown() override {
        // The scene's objects go while their context is whole, as in a session.
        engine->Scheduler().CancelAll();
        engine->GetScene().TearDown();
        ctx.reset();
        engine.reset();
        Audio::SetMixer(nullptr);
        Audio::Reset();
    }

    void LoadShippedEffects() { ASSERT_TRUE(Effect::Load(*ctx, Assets(QUORVEL_ASSETS_DIR))); }

    // The active instances of one pool that are not free.
    size_t InUse(std::string_view name) {
        BasePool<BaseEffect>* pool = Effect::Pool(*ctx, name);
        return pool == nullptr ? 0 : pool->Size() - pool->FreeCount();
    }

    RecordingAudioMixer mixer;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FxContext> ctx;
    Audio* audio = nullptr;
};

}  // namespace qv::testing
