/*
 * Renders voices by adding them sample by sample into one buffer of doubles, which is scaled to
 * 16-bit PCM only at the end. Tone and Sweep supply a voice's pitch as a function of time, and
 * Track::Play runs it through oscillator, filters and envelope. Since ToPcm divides by the loudest
 * sample, gains matter only relative to each other within a track.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace qv::sound {

namespace {
constexpr double TwoPi = 6.283185307179586;
}

// A xorshift step, repeatable for a given seed. A state of zero would stay zero. The division maps
// the 32-bit range to -1 through 1.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Voice Tone(Wave wave, double hz) {
  Voice v;
  v.wave = wave;
  v.freq = [hz](double) { return hz; };
  return v;
}

Voice Sweep(Wave wave, double hz0, double hz1, double seconds) {
  Voice v;
  v.wave = wave;
  // Glides by equal ratios, so the pitch falls or rises evenly to the ear: from 400 to 100 Hz the
  // midpoint is 200. Afterwards it stays at `hz1`.
  v.freq = [hz0, hz1, seconds](double t) {
    double u = std::clamp(t / seconds, 0.0, 1.0);
    return hz0 * std::pow(hz1 / hz0, u);
  };
  return v;
}

Track::Track(double seconds, bool wrap)
    : buffer_(static_cast<size_t>(std::llround(seconds * SampleRate)), 0.0), wrap_(wrap) {}

void Track::Play(const Voice& v, double start, double hold) {
  const double dt = 1.0 / SampleRate;
  // The note ends when its envelope has died away.
  double length = hold + 7.0 * v.release;
  if (v.sustain <= 0.0) length = std::min(length, v.attack + 9.0 * v.decay);
  size_t n = static_cast<size_t>(length * SampleRate);
  long long first = std::llround(start * SampleRate);
  Noise noise(v.seed);
  double phase = 0.0;
  double lp = 0.0;
  double hpState = 0.0;
  // One-pole filter coefficients; 1.0 lets the signal through unchanged.
  double lpA = v.lowpass > 0.0 ? 1.0 - std::exp(-TwoPi * v.lowpass * dt) : 1.0;
  double hpA = v.highpass > 0.0 ? 1.0 - std::exp(-TwoPi * v.highpass * dt) : 0.0;
  long long size = static_cast<long long>(buffer_.size());
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) * dt;
    double hz = v.freq ? v.freq(t) : 440.0;
    if (v.vibratoHz > 0.0 && t > 0.08) hz *= std::pow(2.0, v.vibratoSemitones * std::sin(TwoPi * v.vibratoHz * t) / 12.0);
    double s = 0.0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(TwoPi * phase); break;
      case Wave::Square: s = phase < v.duty ? 1.0 : -1.0; break;
      case Wave::Triangle: s = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
      case Wave::Saw: s = 2.0 * phase - 1.0; break;
      case Wave::Noise: s = noise.Next(); break;
    }
    // Phase is accumulated, not computed from `t`, so a changing frequency causes no jump in the
    // wave.
    phase += hz * dt;
    phase -= std::floor(phase);
    lp += (s - lp) * lpA;
    s = lp;
    if (v.highpass > 0.0) {
      // The high-pass output is the signal minus its own low-passed copy.
      hpState += (s - hpState) * hpA;
      s -= hpState;
    }
    double env = v.attack > 0.0 ? std::min(1.0, t / v.attack) : 1.0;
    double after = std::max(0.0, t - v.attack);
    env *= v.sustain + (1.0 - v.sustain) * std::exp(-after / v.decay);
    if (t > hold) env *= std::exp(-(t - hold) / v.release);
    long long at = first + static_cast<long long>(i);
    if (wrap_) {
      // The remainder of a negative position is negative, hence the correction.
      at %= size;
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    buffer_[static_cast<size_t>(at)] += s * env * v.gain;
  }
}

Pcm Track::ToPcm(double peak) const {
  double loudest = 0.0;
  for (double s : buffer_) loudest = std::max(loudest, std::fabs(s));
  Pcm pcm;
  pcm.sampleRate = SampleRate;
  pcm.channels = 1;
  pcm.samples.resize(buffer_.size());
  // A silent track keeps its length as zeros and avoids dividing by zero.
  if (loudest <= 0.0) return pcm;
  // Normalise to 1.2 x peak, then a tanh limiter brings the loudest sample
  // to `peak` while leaving quiet parts linear.
  double drive = 1.2;
  double norm = std::tanh(drive);
  // A cut track ends with a 5 ms fade so that a tail still sounding at the
  // cut does not click; a wrapping track has no end.
  size_t fade = wrap_ ? 0 : std::min(buffer_.size(), static_cast<size_t>(SampleRate / 200));
  for (size_t i = 0; i < buffer_.size(); ++i) {
    double x = buffer_[i] / loudest;
    size_t left = buffer_.size() - i;
    // The factor reaches exactly zero on the last sample.
    if (left <= fade) x *= static_cast<double>(left - 1) / static_cast<double>(fade);
    // Full level maps to `peak`; half level gives about 0.64 of it.
    double y = std::tanh(drive * x) / norm * peak;
    pcm.samples[i] = static_cast<int16_t>(std::lround(std::clamp(y, -1.0, 1.0) * 32767.0));
  }
  return pcm;
}

}  // namespace qv::sound
