// The music loop: 16 bars at 120 beats per minute (32 s) in A minor, two
// sections of eight bars. Every note is written into a wrapping track, so a
// note that rings past the last bar sounds at the start and the loop joins
// without a seam.

#include <array>

#include "tools/soundgen/cues.h"
#include "tools/soundgen/synth.h"

namespace qv::sound {

namespace {

constexpr double Bpm = 120.0;
constexpr double Beat = 60.0 / Bpm;
constexpr double Eighth = Beat / 2.0;
constexpr int Bars = 16;
constexpr double Bar = Beat * 4.0;

constexpr int Hold = -1;  // the previous note goes on
constexpr int Rest = 0;

// Chord of each bar: root (MIDI, bass octave) and the three chord tones.
struct Chord {
  int root;
  std::array<int, 3> tones;
};
constexpr Chord Am{45, {57, 60, 64}};
constexpr Chord F{41, {53, 57, 60}};
constexpr Chord C{48, {55, 60, 64}};
constexpr Chord G{43, {55, 59, 62}};
constexpr Chord Em{40, {55, 59, 64}};

constexpr std::array<Chord, Bars> Progression{Am, F, C, G, Am, F, C, G, F, G, C, Am, F, G, Em, Am};

// The lead, one row of eighth notes per bar.
constexpr std::array<std::array<int, 8>, Bars> Melody{{
    {81, Hold, 84, Hold, 88, Hold, 86, 84},
    {84, Hold, 81, Hold, 77, Hold, 81, Hold},
    {79, Hold, 84, Hold, 88, Hold, 86, Hold},
    {86, Hold, Hold, Hold, 83, Hold, 79, Hold},
    {81, Hold, 84, Hold, 88, Hold, 91, Hold},
    {89, Hold, 88, Hold, 84, Hold, 81, Hold},
    {84, Hold, 86, Hold, 88, Hold, 84, Hold},
    {83, Hold, Hold, Hold, Hold, Hold, Rest, Rest},
    {77, Hold, 81, Hold, 84, Hold, 81, Hold},
    {79, Hold, 83, Hold, 86, Hold, 83, Hold},
    {88, Hold, 86, Hold, 84, Hold, 79, Hold},
    {81, Hold, Hold, Hold, 76, Hold, 81, Hold},
    {89, Hold, 88, Hold, 86, Hold, 84, Hold},
    {86, Hold, 84, Hold, 83, Hold, 79, Hold},
    {83, Hold, Hold, Hold, 84, Hold, 83, Hold},
    {81, Hold, Hold, Hold, Hold, Hold, Rest, Rest},
}};

void Bass(Track& t, int bar, const Chord& c) {
  // Root and octave on eighths: R R O R R O R O.
  constexpr std::array<int, 8> pattern{0, 0, 12, 0, 0, 12, 0, 12};
  for (int i = 0; i < 8; ++i) {
    Voice v = Tone(Wave::Square, NoteHz(c.root + pattern[static_cast<size_t>(i)]));
    v.duty = 0.25;
    v.attack = 0.003;
    v.sustain = 0.6;
    v.decay = 0.08;
    v.release = 0.02;
    v.lowpass = 900.0;
    v.gain = 0.32;
    t.Play(v, bar * Bar + i * Eighth, Eighth * 0.8);
  }
}

void Arpeggio(Track& t, int bar, const Chord& c) {
  // Chord tones an octave up, on sixteenths, rising and falling.
  constexpr std::array<int, 16> order{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 16; ++i) {
    Voice v = Tone(Wave::Triangle, NoteHz(c.tones[static_cast<size_t>(order[static_cast<size_t>(i)])] + 12));
    v.decay = 0.07;
    v.gain = 0.13;
    t.Play(v, bar * Bar + i * Eighth / 2.0, 0.0);
  }
}

void Lead(Track& t, int bar, const std::array<int, 8>& row, const std::array<int, 8>* next) {
  for (int i = 0; i < 8; ++i) {
    int note = row[static_cast<size_t>(i)];
    if (note <= 0) continue;
    // The note lasts through the following holds (into the next bar too).
    int length = 1;
    for (int j = i + 1;; ++j) {
      int n = j < 8 ? row[static_cast<size_t>(j)] : (next ? (*next)[static_cast<size_t>(j - 8)] : Rest);
      if (n != Hold || j >= 15) break;
      ++length;
    }
    Voice v = Tone(Wave::Square, NoteHz(note));
    v.duty = 0.5;
    v.attack = 0.006;
    v.sustain = 0.55;
    v.decay = 0.12;
    v.release = 0.05;
    v.lowpass = 3200.0;
    v.vibratoHz = 5.0;
    v.vibratoSemitones = 0.12;
    v.gain = 0.22;
    t.Play(v, bar * Bar + i * Eighth, length * Eighth * 0.92);
    // A quiet echo an eighth and a half later widens the lead.
    Voice echo = v;
    echo.gain = 0.07;
    t.Play(echo, bar * Bar + (i + 1.5) * Eighth, length * Eighth * 0.8);
  }
}

void Kick(Track& t, double at) {
  Voice v = Sweep(Wave::Sine, 150.0, 45.0, 0.09);
  v.attack = 0.001;
  v.decay = 0.07;
  v.gain = 0.75;
  t.Play(v, at, 0.0);
}

void Snare(Track& t, double at, uint32_t seed) {
  Voice noise = Tone(Wave::Noise, 0.0);
  noise.decay = 0.05;
  noise.highpass = 1200.0;
  noise.lowpass = 7000.0;
  noise.gain = 0.35;
  noise.seed = seed;
  t.Play(noise, at, 0.0);
  Voice body = Sweep(Wave::Triangle, 220.0, 160.0, 0.05);
  body.decay = 0.04;
  body.gain = 0.25;
  t.Play(body, at, 0.0);
}

void Hat(Track& t, double at, double gain, uint32_t seed) {
  Voice v = Tone(Wave::Noise, 0.0);
  v.decay = 0.012;
  v.highpass = 6000.0;
  v.gain = gain;
  v.seed = seed;
  t.Play(v, at, 0.0);
}

void Drums(Track& t, int bar) {
  double b = bar * Bar;
  uint32_t seed = 1000u + static_cast<uint32_t>(bar) * 16u;
  Kick(t, b);
  Kick(t, b + 4 * Eighth);
  if (bar % 2 == 1) Kick(t, b + 7 * Eighth);
  Snare(t, b + 2 * Eighth, seed);
  Snare(t, b + 6 * Eighth, seed + 1);
  if (bar % 8 == 7) {  // fill at the end of each section
    Snare(t, b + 7 * Eighth, seed + 2);
    Snare(t, b + 7.5 * Eighth, seed + 3);
  }
  for (int i = 0; i < 8; ++i) Hat(t, b + i * Eighth, i % 2 == 0 ? 0.12 : 0.07, seed + 4 + static_cast<uint32_t>(i));
}

}  // namespace

double MusicLoopSeconds() { return Bars * Bar; }

Pcm RenderMusicLoop() {
  Track t(MusicLoopSeconds(), true);
  for (int bar = 0; bar < Bars; ++bar) {
    const Chord& c = Progression[static_cast<size_t>(bar)];
    Bass(t, bar, c);
    Arpeggio(t, bar, c);
    Lead(t, bar, Melody[static_cast<size_t>(bar)], bar + 1 < Bars ? &Melody[static_cast<size_t>(bar + 1)] : nullptr);
    Drums(t, bar);
  }
  return t.ToPcm(0.8);
}

}  // namespace qv::sound
