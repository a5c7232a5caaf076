#pragma once
// 16-bit PCM WAV files: the sound cues and the music loop are written in
// this form and the content tests read them back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::sound {

struct Pcm {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved when channels > 1

  double Seconds() const {
    return static_cast<double>(samples.size()) / static_cast<double>(sampleRate * channels);
  }
};

std::vector<uint8_t> EncodeWav(const Pcm& pcm);
// Reads a canonical PCM WAV (format 1, 16 bits); other chunks before "data"
// are skipped. Empty for anything else.
std::optional<Pcm> DecodeWav(const std::vector<uint8_t>& bytes);

bool WriteWav(const std::string& path, const Pcm& pcm);
std::optional<Pcm> ReadWav(const std::string& path);

}  // namespace qv::sound
