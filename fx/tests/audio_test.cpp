/*
 * Checks how a sound cue travels from a request through the play list to the mixer, and what stops
 * it on the way: a zero sound volume, the enabled flag, no mixer, or no live audio object. The
 * recording mixer keeps its sounds across frames, so later checks in a test still count the
 * earlier ones. Mixer, flag and preferences are reached through static calls, so the plain TEST
 * cases reset them before they build an engine.
 */
#include <gtest/gtest.h>

#include "fx/audio.h"
#include "fx/fx_context.h"
#include "fx_fixture.h"

namespace qv::testing {
namespace {

using Names = std::vector<std::string>;

TEST_F(FxFixture, FirstRunStoresDefaultVolumesAndAppliesThem) {
    EXPECT_TRUE(Audio::Inited());
    EXPECT_EQ(Audio::Self(*ctx), audio);
    // The fallback of -1 differs from both expected volumes, so a key that was not written fails
    // the check.
    EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Music", -1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Sound", -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(mixer.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio::GetVolume("Music"), 0.75f);
    EXPECT_FLOAT_EQ(Audio::GetVolume("Sound"), 1.0f);
    EXPECT_TRUE(Audio::Enabled());
}

// Stored values are kept; a stored sound volume of 0 starts with cues off.
TEST(AudioInit, StoredVolumesWinAndSoundZeroDisablesCues) {
    struct Case {
        float sound;
        bool enabled;
        size_t played;
    };
    for (const Case c : {Case{0.0f, false, 0}, Case{0.4f, true, 1}}) {
        SCOPED_TRACE(c.sound);
        // Preferences and static audio state are set up before the component exists, because the
        // enabled flag and volumes are checked right after its creation, with no frame run in
        // between.
        Prefs::Default().DeleteAll();
        Prefs::Default().SetFloat("Music", 0.3f);
        Prefs::Default().SetFloat("Sound", c.sound);
        Audio::Reset();
        RecordingAudioMixer mixer;
        Audio::SetMixer(&mixer);
        {
            Engine engine;
            // Declared after the engine and so destroyed before it, while the scene that the
            // context's destructor reads still exists.
            FxContext fxc(engine.GetScene());
            engine.GetScene().CreateObject("Audio").AddComponent<Audio>();
            EXPECT_EQ(Audio::Enabled(), c.enabled);
            EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Music"), 0.3f);
            EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.3f);
            EXPECT_FLOAT_EQ(mixer.SoundVolume(), c.sound);
            Audio::Jump(fxc);
            engine.RunHeadless(1);
            EXPECT_EQ(mixer.PlayedSounds().size(), c.played);
        }
        // The mixer is local to this iteration, so the static pointer to it is cleared before it
        // goes out of scope.
        Audio::SetMixer(nullptr);
        Audio::Reset();
    }
}

TEST_F(FxFixture, RepeatedCuesOfOneFrameSoundOnce) {
    Audio::Star(*ctx);
    Audio::Star(*ctx);
    Audio::Jump(*ctx);
    Audio::Star(*ctx);
    // Three Star requests and one Jump leave two entries, in the order in which each name was
    // first asked for.
    EXPECT_EQ(audio->PlayList().size(), 2u);
    engine->RunHeadless(1);
    EXPECT_EQ(mixer.Names(), (Names{"Star", "Jump"}));
    for (const auto& p : mixer.PlayedSounds()) {
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
        EXPECT_FLOAT_EQ(p.delaySeconds, 0.0f);
    }
    EXPECT_TRUE(audio->PlayList().empty());

    engine->RunHeadless(1);
    EXPECT_EQ(mixer.PlayedSounds().size(), 2u) << "a flushed cue does not sound again";
    Audio::Star(*ctx);
    engine->RunHeadless(1);
    EXPECT_EQ(mixer.Names(), (Names{"Star", "Jump", "Star"}));
}

// Cues asked for during a physics step sound at the frame's next flush: each
// flush covers the steps before it, and a cue sounds once per flush at most.
TEST_F(FxFixture, CuesOfPhysicsStepsSoundAtTheNextFlush) {
    struct Hitter : Cloneable<Hitter> {
        Hitter() { ReceiveStepUpdates(); }
        void StepUpdate(float) override {
            // Asking twice in every step exposes a missing merge: the pairs would show up as extra
            // names below.
            Audio::Collision(FxContext::Of(Object()));
            Audio::Collision(FxContext::Of(Object()));
        }
    };
    engine->GetScene().CreateObject("Hitter").AddComponent<Hitter>();
    engine->RunHeadless(3);
    EXPECT_EQ(mixer.Names(), (Names{"Collision", "Collision"}));
    EXPECT_EQ(audio->PlayList().size(), 1u) << "the last step's cue waits for the next frame";
}

TEST_F(FxFixture, NamedCuesUseTheirText) {
    Audio::Button(*ctx);
    Audio::Error(*ctx);
    Audio::Cancel(*ctx);
    Audio::Star(*ctx);
    Audio::Die(*ctx);
    Audio::Collision(*ctx);
    Audio::Beep(*ctx);
    Audio::Jump(*ctx);
    Audio::ShowUp(*ctx);
    // Flushing by hand needs no frame. The nine names all differ, so none is merged and the
    // request order can be compared.
    audio->Flush();
    EXPECT_EQ(mixer.Names(),
              (Names{"Button", "Error", "Cancel", "Star", "Die", "Collision", "Beep", "Jump", "ShowUp"}));
}

TEST_F(FxFixture, SetVolumeRoutesByKeyAndGatesCues) {
    Audio::SetVolume("Music", 0.2f);
    EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(mixer.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Music"), 0.2f);

    // The settings screen turns sound off: "Sound" 0 and the flag.
    Audio::SetVolume("Sound", 0.0f);
    EXPECT_FLOAT_EQ(Audio::GetVolume("Sound"), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Sound", -1.0f), 0.0f);
    Audio::Jump(*ctx);  // Enabled is still true, but the mixer's sound volume is 0
    engine->RunHeadless(1);
    EXPECT_TRUE(mixer.PlayedSounds().empty());

    // The volume goes back to 1 first, so that only the flag can silence the next cue.
    Audio::SetVolume("Sound", 1.0f);
    Audio::SetEnabled(false);
    Audio::Jump(*ctx);
    engine->RunHeadless(1);
    EXPECT_TRUE(mixer.PlayedSounds().empty());

    Audio::SetEnabled(true);
    Audio::Jump(*ctx);
    engine->RunHeadless(1);
    // A single Jump shows that the two silenced requests were dropped, not held until sound came
    // back.
    EXPECT_EQ(mixer.Names(), (Names{"Jump"}));
}

TEST(AudioWithoutMixer, VolumesReadZeroAndNothingQueues) {
    Prefs::Default().DeleteAll();
    Audio::Reset();
    Audio::SetMixer(nullptr);
    Engine engine;
    FxContext fxc(engine.GetScene());
    Audio& audio = engine.GetScene().CreateObject("Audio").AddComponent<Audio>();
    EXPECT_FLOAT_EQ(Audio::GetVolume("Music"), 0.0f);
    EXPECT_FLOAT_EQ(Audio::GetVolume("Sound"), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::Default().GetFloat("Sound", -1.0f), 1.0f) << "first-run values are stored anyway";
    Audio::Jump(fxc);
    // Checked before any frame runs: the request is refused when it is made, not discarded by a
    // later flush.
    EXPECT_TRUE(audio.PlayList().empty());
    engine.RunHeadless(1);
    Audio::Reset();
}

TEST(AudioWithoutObject, RequestsAreIgnoredUntilAnObjectIsLive) {
    Prefs::Default().DeleteAll();
    Audio::Reset();
    RecordingAudioMixer mixer;
    Audio::SetMixer(&mixer);
    {
        Engine engine;
        FxContext fxc(engine.GetScene());
        Audio::Star(fxc);  // no audio object yet
        SceneObject& object = engine.GetScene().CreateObject("Audio");
        Audio& audio = object.AddComponent<Audio>();
        engine.RunHeadless(1);
        EXPECT_TRUE(mixer.PlayedSounds().empty());

        // An inactive audio object takes no requests and keeps none for later.
        object.SetActive(false);
        Audio::Star(fxc);
        // One frame runs while the object is inactive and one after it is active again, so a cue
        // kept for later would be heard in the second.
        engine.RunHeadless(1);
        object.SetActive(true);
        engine.RunHeadless(1);
        EXPECT_TRUE(mixer.PlayedSounds().empty());
        Audio::Star(fxc);
        engine.RunHeadless(1);
        EXPECT_EQ(mixer.Names(), (Names{"Star"}));

        engine.GetScene().DestroyImmediate(object);
        // Self must be null straight after the destruction, without waiting for a frame, and the
        // request below must then do nothing.
        EXPECT_EQ(Audio::Self(fxc), nullptr);
        (void)audio;
        Audio::Star(fxc);
    }
    // Read after the engine is gone, so a cue sounded during teardown would be counted as well.
    EXPECT_EQ(mixer.PlayedSounds().size(), 1u);
    Audio::SetMixer(nullptr);
    Audio::Reset();
}

}  // namespace
}  // namespace qv::testing
