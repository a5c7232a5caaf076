// The synthesiser and the sound files the build generated.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/soundgen/cues.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wav.h"

namespace qv::sound {
namespace {

const std::string Generated = QUORVEL_GENERATED_ASSETS_DIR;

struct Level {
  double peak = 0.0;
  double rms = 0.0;
};

// Scales by 32768, so a sample of -32768 gives a peak of exactly 1.0 and 32767 stays just below
// it. A clip with no samples reports zero for both levels instead of dividing by zero.
Level Measure(const Pcm& pcm) {
  Level l;
  double sum = 0.0;
  for (int16_t s : pcm.samples) {
    double v = s / 32768.0;
    l.peak = std::max(l.peak, std::fabs(v));
    sum += v * v;
  }
  l.rms = pcm.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.samples.size()));
  return l;
}

TEST(Wav, RoundTripsAndRefusesOtherFormats) {
  Pcm pcm;
  // Both extremes and a small negative are included, so a lost sign or swapped bytes would change
  // the result.
  pcm.samples = {0, 1, -1, 32767, -32768, 1234};
  std::vector<uint8_t> bytes = EncodeWav(pcm);
  ASSERT_EQ(bytes.size(), 44u + 12u);
  std::optional<Pcm> back = DecodeWav(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->samples, pcm.samples);
  EXPECT_EQ(back->sampleRate, 44100);
  EXPECT_EQ(back->channels, 1);

  std::vector<uint8_t> eightBit = bytes;
  // Offset 34 is 12 bytes of RIFF header, 8 of chunk header and 14 into the format body. The high
  // byte at 35 is already 0, so this single write turns 16 into 8.
  eightBit[34] = 8;  // bits per sample
  EXPECT_FALSE(DecodeWav(eightBit).has_value());
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 4);  // data shorter than its size says
  EXPECT_FALSE(DecodeWav(truncated).has_value());
}

TEST(Synth, WrappingTrackCarriesANoteOverTheEnd) {
  Voice v = Tone(Wave::Square, 441.0);
  // Holds the note at full level; with the default sustain of 0 it would fade while still held.
  v.sustain = 1.0;
  v.release = 0.01;
  Track loop(0.5, true);
  Track cut(0.5, false);
  loop.Play(v, 0.45, 0.1);  // rings 0.05 s past the end
  cut.Play(v, 0.45, 0.1);
  auto energy = [](const Track& t, size_t from, size_t to) {
    double e = 0.0;
    for (size_t i = from; i < to; ++i) e += t.Samples()[i] * t.Samples()[i];
    return e;
  };
  // 882 samples, well inside the 2205 that the held note spills past the end.
  const size_t head = SampleRate / 50;  // the first 0.02 s
  EXPECT_GT(energy(loop, 0, head), 100.0);
  EXPECT_EQ(energy(cut, 0, head), 0.0);
  // Wrapping may only add sound at the start: up to the end of the buffer both tracks must hold
  // the same note.
  EXPECT_NEAR(energy(loop, loop.Length() - head, loop.Length()), energy(cut, cut.Length() - head, cut.Length()), 1e-9);
}

TEST(Cues, EveryCueWasGeneratedAudibleShortAndAsTheCodeMakesIt) {
  ASSERT_EQ(CueNames().size(), 9u);
  for (const std::string& name : CueNames()) {
    std::optional<Pcm> file = ReadWav(Generated + "/Sounds/" + name + ".wav");
    ASSERT_TRUE(file.has_value()) << name;
    EXPECT_EQ(file->sampleRate, 44100) << name;
    EXPECT_EQ(file->channels, 1) << name;
    EXPECT_GT(file->Seconds(), 0.03) << name;
    EXPECT_LT(file->Seconds(), 2.0) << name;
    Level l = Measure(*file);
    EXPECT_GT(l.peak, 0.3) << name << " is nearly silent";
    EXPECT_LE(l.peak, 0.9) << name << " leaves no headroom";
    EXPECT_GT(l.rms, 0.01) << name;
    // Starts from and returns to silence: no click at either end.
    EXPECT_LT(std::abs(file->samples.front()), 1000) << name;
    // The end must be exactly zero, while the first sample may already be up to about 3% of full
    // scale.
    EXPECT_EQ(file->samples.back(), 0) << name;
    // Fixed seeds: rendering again gives the shipped samples exactly.
    std::optional<Pcm> again = RenderCue(name);
    ASSERT_TRUE(again.has_value()) << name;
    // Also fails when a cue's code changed but its file was not generated again.
    EXPECT_EQ(again->samples, file->samples) << name;
  }
  EXPECT_FALSE(RenderCue("Unknown").has_value());
}

TEST(Music, LoopIsLongAudibleAndJoinsWithoutAClick) {
  std::optional<Pcm> loop = ReadWav(Generated + "/Music/Loop.wav");
  ASSERT_TRUE(loop.has_value());
  EXPECT_GE(loop->Seconds(), 20.0);
  EXPECT_LE(loop->Seconds(), 40.0);
  EXPECT_DOUBLE_EQ(loop->Seconds(), MusicLoopSeconds());
  Level l = Measure(*loop);
  EXPECT_GT(l.peak, 0.5);
  EXPECT_GT(l.rms, 0.05);
  // The step from the last sample back to the first is no bigger than the
  // steps the music takes anywhere else (99.9th percentile).
  const std::vector<int16_t>& s = loop->samples;
  std::vector<int> steps;
  steps.reserve(s.size());
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // Only the element at this index is sure to be in its sorted place, which is all that is read
  // below. A 20 s loop has 881999 steps, giving index 881117. A percentile is used because one
  // click inside the loop would raise the maximum and hide a bad join.
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
  int typical = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::abs(s.front() - s.back()), typical);
}

}  // namespace
}  // namespace qv::sound
