/*
 * Runs SdlAudioMixer against real WAV files, once with a driver name that does not exist and once
 * with SDL's dummy driver, so no sound hardware is needed. The fixture writes small tones into a
 * temporary folder and each test picks its driver by a hint before calling Open. The second test
 * is one long sequence in which later checks depend on the playback state left by earlier ones.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sdl_audio_mixer.h"
#include "engine/log/log.h"

namespace qv {
namespace {

// Writes the lowest byte first, as WAV requires, whatever the byte order of the host: 22050
// (0x5622) in two bytes becomes 22 56.
void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// A short 16-bit mono tone.
void WriteWav(const std::filesystem::path& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample: 2205 samples make 4410 bytes of data and a RIFF size of 4446. The 36
    // is the part of the 44-byte header that follows the size field.
    const auto data = static_cast<uint32_t>(samples * 2);
    out.write("RIFF", 4);
    Put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);       // PCM
    Put(out, 1, 2);       // mono
    Put(out, 22050, 4);   // rate
    Put(out, 44100, 4);   // bytes per second
    Put(out, 2, 2);       // block
    Put(out, 16, 2);      // bits
    out.write("data", 4);
    Put(out, data, 4);
    // A square wave that changes sign every 25 samples, so 22050 / 50 = 441 Hz. The mask keeps the
    // low 16 bits of the negative value, its two's complement form.
    for (int i = 0; i < samples; ++i) Put(out, static_cast<uint32_t>((i / 25) % 2 ? 8000 : -8000) & 0xFFFFu, 2);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the tests of this
        // program in parallel processes.
        folder = std::filesystem::temp_directory_path() /
                 ("quorvel_audio_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run may still be there.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Music");
        // Five WAV names make three groups. notes.txt has valid WAV content too, so only its
        // extension keeps it out.
        for (const char* name : {"Jump.wav", "Jump.2.wav", "Jump.10.wav", "Star.wav", "Button.wav", "notes.txt"}) {
            WriteWav(folder / name, 2205);
        }
        WriteWav(folder / "Music" / "Loop.wav", 22050);
    }
    void TearDown() override {
        // Runs after the test body, when its mixer is already destroyed, and keeps the driver
        // choice from reaching later tests.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(AudioTest, WithoutADeviceVolumesReadZeroAndNothingPlays) {
    // Set over any SDL_AUDIODRIVER of the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    LogCapture log;
    auto mixer = SdlAudioMixer::Open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(log.Contains("Audio: no sound"));
    EXPECT_FALSE(mixer->Available());
    mixer->SetMusicVolume(0.75f);
    mixer->SetSoundVolume(1.0f);
    EXPECT_EQ(mixer->MusicVolume(), 0.0f);
    EXPECT_EQ(mixer->SoundVolume(), 0.0f);
    // The cue names are still known; nothing plays.
    EXPECT_EQ(mixer->LoadSoundFolder(folder), 3u);
    EXPECT_TRUE(mixer->HasSound("Jump"));
    EXPECT_FALSE(mixer->Play("Jump"));
    // Unlike sound names, tracks are not remembered without a device.
    EXPECT_EQ(mixer->LoadMusicFolder(folder / "Music"), 0u);
    EXPECT_FALSE(mixer->PlayMusic(0));
    // A delayed sound is refused as well, not queued for a device that is not there.
    EXPECT_FALSE(mixer->Play("Jump", 1.0f, 0.5f));
    EXPECT_EQ(mixer->PendingSounds(), 0u);
}

TEST_F(AudioTest, OnTheDummyDeviceGroupsPlayAndVolumesReadBack) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    auto mixer = SdlAudioMixer::Open();
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->Available());
    EXPECT_EQ(SdlAudioMixer::Open(), nullptr);  // one at a time

    EXPECT_EQ(mixer->MusicVolume(), 1.0f);
    mixer->SetMusicVolume(0.75f);
    mixer->SetSoundVolume(1.5f);
    EXPECT_EQ(mixer->MusicVolume(), 0.75f);
    EXPECT_EQ(mixer->SoundVolume(), 1.0f);  // clamped

    EXPECT_EQ(mixer->LoadSoundFolder(folder), 3u);
    EXPECT_EQ(mixer->SoundNames(), (std::vector<std::string>{"Button", "Jump", "Star"}));
    EXPECT_FALSE(mixer->HasSound("Die"));
    EXPECT_FALSE(mixer->Play("Die"));

    // The first sound of a group, unless it cycles: Jump, Jump.2, Jump.10.
    ASSERT_TRUE(mixer->Play("Jump"));
    EXPECT_EQ(mixer->LastPlayedIndex(), 0);
    ASSERT_TRUE(mixer->Play("Jump"));
    EXPECT_EQ(mixer->LastPlayedIndex(), 0);
    // The two plays in First mode left the group's next index at 1, which is why the cycle below
    // begins with 1 and not 0.
    mixer->SetGroupMode("Jump", SdlAudioMixer::GroupMode::Cycle);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(mixer->Play("Jump"));
        order.push_back(mixer->LastPlayedIndex());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));

    // Delayed sounds start once Update has run their delay down, in order.
    mixer->SetGroupMode("Jump", SdlAudioMixer::GroupMode::First);
    // Star is due at 0.1 and Jump at 0.05. The updates bring the clock to 0.04 (none), 0.06 (Jump)
    // and 0.11 (Star). The test starts eight sounds in all, so the 16 channels cannot run out.
    ASSERT_TRUE(mixer->Play("Star", 0.5f, 0.1f));
    ASSERT_TRUE(mixer->Play("Jump", 1.0f, 0.05f));
    EXPECT_FALSE(mixer->Play("Die", 1.0f, 0.05f));
    EXPECT_EQ(mixer->PendingSounds(), 2u);
    mixer->Update(0.04);
    EXPECT_EQ(mixer->PendingSounds(), 2u);
    mixer->Update(0.02);
    EXPECT_EQ(mixer->PendingSounds(), 1u);
    // The cycle ended on index 1, so 0 shows that Jump really started.
    EXPECT_EQ(mixer->LastPlayedIndex(), 0);
    mixer->Update(0.05);
    EXPECT_EQ(mixer->PendingSounds(), 0u);

    EXPECT_EQ(mixer->LoadMusicFolder(folder / "Music"), 1u);
    EXPECT_TRUE(mixer->PlayMusic(0));
    EXPECT_EQ(mixer->CurrentMusic(), 0);
    // The folder holds one track, so index 1 is just past the end.
    EXPECT_FALSE(mixer->PlayMusic(1));
    mixer->StopMusic();
    EXPECT_EQ(mixer->CurrentMusic(), -1);

    // Silence is a volume like any other.
    mixer->SetSoundVolume(0.0f);
    EXPECT_EQ(mixer->SoundVolume(), 0.0f);
    // Tells a volume of 0 apart from a missing device, which also reads 0.
    EXPECT_TRUE(mixer->Available());
}

}  // namespace
}  // namespace qv
