// quorvel-soundgen: synthesises the sound cues and the music loop.
//
//   quorvel-soundgen --out DIR
//
// Writes DIR/Sounds/<Cue>.wav for every cue and DIR/Music/Loop.wav
// (16-bit mono PCM at 44.1 kHz).

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/soundgen/cues.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  std::filesystem::path out;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An "--out" with no value after it falls through to the usage message. If the option is
    // repeated, the last value wins. Bad arguments exit with 2, failed writes with 1.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::cerr << "usage: quorvel-soundgen --out DIR\n";
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << "quorvel-soundgen: --out is required\n";
    return 2;
  }
  // Creates missing parents and accepts folders that already exist; a failure throws.
  std::filesystem::create_directories(out / "Sounds");
  std::filesystem::create_directories(out / "Music");
  for (const std::string& name : qv::sound::CueNames()) {
    std::optional<qv::sound::Pcm> pcm = qv::sound::RenderCue(name);
    // The empty check must come first because `*pcm` is read next. It also reports a listed name
    // that RenderCue does not know. Files written before a failure stay in place.
    if (!pcm || !qv::sound::WriteWav((out / "Sounds" / (name + ".wav")).string(), *pcm)) {
      std::cerr << "quorvel-soundgen: cannot write cue " << name << "\n";
      return 1;
    }
  }
  if (!qv::sound::WriteWav((out / "Music" / "Loop.wav").string(), qv::sound::RenderMusicLoop())) {
    std::cerr << "quorvel-soundgen: cannot write the music loop\n";
    return 1;
  }
  std::cout << "quorvel-soundgen: " << qv::sound::CueNames().size() << " cues and a "
            << qv::sound::MusicLoopSeconds() << " s music loop\n";
  return 0;
}
