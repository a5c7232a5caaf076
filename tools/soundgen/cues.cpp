#include "tools/soundgen/cues.h"

#include <cmath>

#include "tools/soundgen/synth.h"

namespace qv::sound {

namespace {

// Interface click: a short noise tick over a high blip.
Pcm Button() {
  Track t(0.09, false);
  Voice tick = Tone(Wave::Noise, 0.0);
  tick.decay = 0.004;
  tick.highpass = 2500.0;
  tick.gain = 0.5;
  tick.seed = 11;
  t.Play(tick, 0.0, 0.0);
  Voice blip = Sweep(Wave::Triangle, 1900.0, 1500.0, 0.03);
  blip.decay = 0.018;
  t.Play(blip, 0.0, 0.0);
  return t.ToPcm(0.7);
}

// Error notice: two low, slightly detuned buzzes.
Pcm Error() {
  Track t(0.42, false);
  for (int i = 0; i < 2; ++i) {
    double at = 0.17 * i;
    for (double hz : {98.0, 103.5}) {
      Voice v = Tone(Wave::Square, hz);
      v.attack = 0.004;
      v.sustain = 1.0;
      v.release = 0.02;
      v.lowpass = 1400.0;
      v.gain = 0.5;
      t.Play(v, at, 0.12);
    }
  }
  return t.ToPcm(0.75);
}

// Cancel: a blip that falls an octave.
Pcm Cancel() {
  Track t(0.22, false);
  Voice v = Sweep(Wave::Square, 880.0, 430.0, 0.13);
  v.duty = 0.25;
  v.sustain = 0.6;
  v.decay = 0.08;
  v.release = 0.03;
  v.lowpass = 3500.0;
  t.Play(v, 0.0, 0.12);
  return t.ToPcm(0.55);
}

// Star collected: a bright rising arpeggio with a ringing top note.
Pcm Star() {
  Track t(0.62, false);
  const double notes[] = {76, 79, 83, 88};  // E5 G5 B5 E6
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    double at = 0.05 * i;
    Voice v = Tone(Wave::Triangle, NoteHz(notes[i]));
    v.decay = last ? 0.18 : 0.06;
    v.gain = 0.8;
    t.Play(v, at, 0.0);
    Voice shine = Tone(Wave::Sine, NoteHz(notes[i] + 12.0));
    shine.decay = last ? 0.14 : 0.04;
    shine.gain = 0.35;
    t.Play(shine, at, 0.0);
  }
  return t.ToPcm(0.8);
}

// Death: a noise burst whose colour falls, over a falling square.
Pcm Die() {
  Track t(0.6, false);
  Voice burst = Tone(Wave::Noise, 0.0);
  burst.decay = 0.14;
  burst.lowpass = 2600.0;
  burst.gain = 0.9;
  burst.seed = 23;
  t.Play(burst, 0.0, 0.0);
  Voice fall = Sweep(Wave::Square, 420.0, 55.0, 0.45);
  fall.decay = 0.16;
  fall.lowpass = 1800.0;
  fall.gain = 0.5;
  t.Play(fall, 0.0, 0.0);
  return t.ToPcm(0.85);
}

// Block contact: a soft, short thud (it sounds on many bounces, so it stays quiet).
Pcm Collision() {
  Track t(0.12, false);
  Voice body = Sweep(Wave::Sine, 170.0, 70.0, 0.06);
  body.attack = 0.001;
  body.decay = 0.025;
  t.Play(body, 0.0, 0.0);
  Voice knock = Tone(Wave::Noise, 0.0);
  knock.decay = 0.006;
  knock.lowpass = 1200.0;
  knock.gain = 0.4;
  knock.seed = 5;
  t.Play(knock, 0.0, 0.0);
  return t.ToPcm(0.45);
}

// Rotating launcher step: a short beep.
Pcm Beep() {
  Track t(0.11, false);
  Voice v = Tone(Wave::Square, 1046.5);
  v.attack = 0.002;
  v.sustain = 1.0;
  v.release = 0.01;
  v.lowpass = 4000.0;
  t.Play(v, 0.0, 0.06);
  return t.ToPcm(0.42);
}

// Launch and ability: a rising chirp.
Pcm Jump() {
  Track t(0.2, false);
  Voice v = Sweep(Wave::Triangle, 320.0, 1000.0, 0.12);
  v.sustain = 0.5;
  v.decay = 0.05;
  v.release = 0.025;
  t.Play(v, 0.0, 0.11);
  Voice air = Sweep(Wave::Sine, 640.0, 2000.0, 0.12);
  air.decay = 0.05;
  air.gain = 0.25;
  t.Play(air, 0.0, 0.0);
  return t.ToPcm(0.7);
}

// Level complete: a short fanfare ending on a held major chord.
Pcm ShowUp() {
  Track t(1.45, false);
  const double lead[] = {72, 76, 79};  // C5 E5 G5 pick-ups
  for (int i = 0; i < 3; ++i) {
    Voice v = Tone(Wave::Square, NoteHz(lead[i]));
    v.sustain = 0.7;
    v.decay = 0.05;
    v.release = 0.03;
    v.lowpass = 5000.0;
    v.gain = 0.45;
    t.Play(v, 0.11 * i, 0.08);
  }
  for (double n : {72.0, 76.0, 79.0, 84.0}) {  // C major with the octave
    Voice v = Tone(n == 84.0 ? Wave::Square : Wave::Triangle, NoteHz(n));
    v.attack = 0.01;
    v.sustain = 0.55;
    v.decay = 0.2;
    v.release = 0.18;
    v.lowpass = 4500.0;
    v.vibratoHz = n == 84.0 ? 5.5 : 0.0;
    v.vibratoSemitones = 0.15;
    v.gain = n == 84.0 ? 0.4 : 0.6;
    t.Play(v, 0.33, 0.6);
  }
  Voice bass = Tone(Wave::Triangle, NoteHz(48));
  bass.sustain = 0.6;
  bass.decay = 0.2;
  bass.release = 0.15;
  bass.gain = 0.7;
  t.Play(bass, 0.33, 0.6);
  return t.ToPcm(0.85);
}

}  // namespace

const std::vector<std::string>& CueNames() {
  static const std::vector<std::string> names{"Button", "Error", "Cancel", "Star",  "Die",
                                              "Collision", "Beep", "Jump", "ShowUp"};
  return names;
}

std::optional<Pcm> RenderCue(const std::string& name) {
  if (name == "Button") return Button();
  if (name == "Error") return Error();
  if (name == "Cancel") return Cancel();
  if (name == "Star") return Star();
  if (name == "Die") return Die();
  if (name == "Collision") return Collision();
  if (name == "Beep") return Beep();
  if (name == "Jump") return Jump();
  if (name == "ShowUp") return ShowUp();
  return std::nullopt;
}

}  // namespace qv::sound
