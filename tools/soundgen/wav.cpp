/*
 * Converts between 16-bit samples in memory and the bytes of a RIFF/WAVE file. Encoding writes a
 * fixed 44-byte header and then the samples, all through the little-endian Put helpers, so the
 * result does not depend on the host's byte order. Decoding walks the chunks with the matching Get
 * helpers and stops at the first data chunk. The path functions only add file access around these
 * two.
 */
#include "tools/soundgen/wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace qv::sound {

namespace {

void Put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(tag[i]));
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before shifting, since a top byte of 128 or more shifted by 24
// would not fit a signed int.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
  uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  uint16_t blockAlign = static_cast<uint16_t>(pcm.channels * 2);
  std::vector<uint8_t> o;
  o.reserve(44 + dataBytes);
  PutTag(o, "RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for the WAVE tag, 24 for the format chunk and 8
  // for the data header make 36. Six samples give 48 in a 56-byte file.
  Put32(o, 36 + dataBytes);
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, static_cast<uint16_t>(pcm.channels));
  Put32(o, static_cast<uint32_t>(pcm.sampleRate));
  Put32(o, static_cast<uint32_t>(pcm.sampleRate) * blockAlign);
  Put16(o, blockAlign);
  Put16(o, 16);
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (int16_t s : pcm.samples) Put16(o, static_cast<uint16_t>(s));
  return o;
}

std::optional<Pcm> DecodeWav(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Pcm pcm;
  bool sawFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    uint32_t size = Get32(chunk + 4);
    // The loop condition guarantees pos + 8 fits, so this subtraction cannot wrap, whereas adding
    // an untested size to pos could.
    if (size > b.size() - pos - 8) return std::nullopt;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || Get16(body) != 1 || Get16(body + 14) != 16) return std::nullopt;
      pcm.channels = Get16(body + 2);
      pcm.sampleRate = static_cast<int>(Get32(body + 4));
      if (pcm.channels < 1 || pcm.sampleRate <= 0) return std::nullopt;
      if (Get16(body + 12) != pcm.channels * 2) return std::nullopt;
      sawFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must come first, because without it the channels and rate would be mere
      // defaults.
      if (!sawFormat || size % 2 != 0) return std::nullopt;
      pcm.samples.resize(size / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
      return pcm;
    }
    // Chunks are padded to an even length that their size omits: a 5-byte body advances 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
  std::vector<uint8_t> bytes = EncodeWav(pcm);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// A file that cannot be opened and one that cannot be decoded both give an empty result.
std::optional<Pcm> ReadWav(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeWav(bytes);
}

}  // namespace qv::sound
