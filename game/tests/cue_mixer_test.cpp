// The cue service's mixer on SDL's dummy audio driver: the generated cue
// sounds load as sound groups and a cue asked for in a frame is played.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/sdl_audio_mixer.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "game/sdl_cue_mixer.h"

namespace qv {
namespace {

TEST(CueMixer, GeneratedCuesPlayThroughTheCueService) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::unique_ptr<SdlCueMixer> mixer = SdlCueMixer::Open(QUORVEL_GENERATED_ASSETS_DIR);
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->Available()) << "the dummy driver opens a device";
    const std::vector<std::string> names = mixer->Mixer().SoundNames();
    for (const char* cue : {"Button", "Error", "Cancel", "Star", "Die", "Collision", "Beep", "Jump", "ShowUp"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), cue), names.end()) << cue;
    }
    EXPECT_GE(mixer->Mixer().MusicCount(), 1u);

    Audio::Reset();
    Audio::SetMixer(mixer.get());
    {
        Engine engine;
        FxContext fxc(engine.GetScene());
        Audio& audio = engine.GetScene().CreateObject("Audio").AddComponent<Audio>();
        // Init stored the first-run volumes and handed them to the device mixer.
        EXPECT_FLOAT_EQ(mixer->MusicVolume(), Audio::DefaultMusicVolume);
        EXPECT_FLOAT_EQ(mixer->SoundVolume(), Audio::DefaultSoundVolume);
        Audio::Jump(fxc);
        Audio::Jump(fxc);
        EXPECT_EQ(audio.PlayList().size(), 1u);
        EXPECT_EQ(mixer->Mixer().LastPlayedIndex(), -1);
        engine.Frame(0.02);  // the frame's end plays the cue once
        EXPECT_EQ(mixer->Mixer().LastPlayedIndex(), 0) << "the first sound of the Jump group played";
        EXPECT_TRUE(audio.PlayList().empty());
    }
    Audio::SetMixer(nullptr);
    Audio::Reset();
    mixer.reset();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
}  // namespace qv
