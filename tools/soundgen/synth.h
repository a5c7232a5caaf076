#pragma once
// A small deterministic synthesiser: oscillators and noise with envelopes
// and one-pole filters, mixed into a mono track. Noise comes from a seeded
// generator, so the same program always writes the same samples.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/soundgen/wav.h"

namespace qv::sound {

inline constexpr int SampleRate = 44100;

// xorshift32: white noise in [-1, 1] from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  double Next();

 private:
  uint32_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

struct Voice {
  Wave wave = Wave::Sine;
  double duty = 0.5;                    // pulse width of Square
  std::function<double(double)> freq;   // Hz at time t after the note starts
  double attack = 0.002;                // seconds to full level
  double decay = 0.1;                   // time constant towards `sustain`
  double sustain = 0.0;                 // level held while the note is down
  double release = 0.05;                // time constant after the note ends
  double gain = 1.0;
  double lowpass = 0.0;                 // cutoff in Hz, 0 = off
  double highpass = 0.0;                // cutoff in Hz, 0 = off
  double vibratoHz = 0.0;
  double vibratoSemitones = 0.0;
  uint32_t seed = 1;                    // noise seed
};

// Voice with a fixed pitch.
Voice Tone(Wave wave, double hz);
// Voice whose pitch glides exponentially from hz0 to hz1 over `seconds`.
Voice Sweep(Wave wave, double hz0, double hz1, double seconds);

class Track {
 public:
  // A track of `seconds`; with `wrap` a note running past the end continues
  // at the start (for seamless loops), otherwise it is cut.
  Track(double seconds, bool wrap);
  // Plays a voice starting at `start` seconds, held for `hold` seconds.
  void Play(const Voice& v, double start, double hold);

  size_t Length() const { return buffer_.size(); }
  const std::vector<double>& Samples() const { return buffer_; }
  // Scaled so that the loudest sample reaches `peak` (0..1), with a soft
  // limiter on the way, as 16-bit PCM.
  Pcm ToPcm(double peak) const;

 private:
  std::vector<double> buffer_;
  bool wrap_;
};

}  // namespace qv::sound
