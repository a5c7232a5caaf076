/*
 * Converts between RGBA images and PNG bytes, and moves byte vectors to and from disk. Encoding
 * filters each row, compresses all rows as one zlib stream and wraps it in chunks; decoding checks
 * and gathers the chunks, inflates the stream and undoes the filters row by row. Both directions
 * share the signature and the Paeth predictor, and their filter cases must stay matched or decoded
 * pixels will differ from those encoded.
 */
#include "tools/artgen/png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace qv::art {

namespace {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG requires: 1024 becomes 0, 0, 4, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // The checksum starts at the type, after the length, and covers type and data together.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) lies closest to a + b - c. For 10, 20,
// 10 the estimate is 20, so b wins. The order in which ties are settled, a then b then c, is fixed
// by the format.
int Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a);
  int pb = std::abs(p - b);
  int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// Filters one row with the given type into out (without the type byte).
void FilterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) {
    // Four bytes back is the same channel of the pixel to the left. Neighbours outside the image
    // count as 0.
    int a = i >= 4 ? row[i - 4] : 0;
    int b = prev ? prev[i] : 0;
    int c = (prev && i >= 4) ? prev[i - 4] : 0;
    int pred = 0;
    switch (type) {
      case 1: pred = a; break;
      case 2: pred = b; break;
      case 3: pred = (a + b) / 2; break;
      case 4: pred = Paeth(a, b, c); break;
      default: pred = 0; break;
    }
    // The difference wraps modulo 256, which the decoder's addition reverses: 5 - 250 is stored as
    // 11, and 11 + 250 wraps back to 5.
    out[i] = static_cast<uint8_t>(row[i] - pred);
  }
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  size_t stride = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(image.height));
  std::vector<uint8_t> best(stride);
  std::vector<uint8_t> trial(stride);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * stride;
    // Prediction uses the unfiltered pixels of the row above, which is what the decoder will have
    // rebuilt by then.
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    // Pick the filter with the smallest sum of signed residuals (the usual
    // heuristic): transparent runs stay zeros, gradients compress well.
    long bestScore = -1;
    int bestType = 0;
    for (int type = 0; type < 5; ++type) {
      FilterRow(type, row, prev, stride, trial.data());
      long score = 0;
      // Reads the byte as a signed residual: 255 stands for -1 and costs 1. On a tie the lower
      // filter type stays.
      for (uint8_t v : trial) score += v < 128 ? v : 256 - v;
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        // Swapping avoids a copy; the old contents left in trial are overwritten by the next
        // filter.
        best.swap(trial);
      }
    }
    raw.push_back(static_cast<uint8_t>(bestType));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  // Holds the buffer's capacity going in and the compressed length coming out, so the resize below
  // trims the unused tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::vector<uint8_t> out(Signature, Signature + 8);
  std::vector<uint8_t> ihdr;
  PutU32(ihdr, static_cast<uint32_t>(image.width));
  PutU32(ihdr, static_cast<uint32_t>(image.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), Signature, 8) != 0) return std::nullopt;
  Image image;
  std::vector<uint8_t> packed;
  bool sawHeader = false;
  size_t pos = 8;
  // Twelve bytes are a chunk's fixed cost: length, type and checksum, four each.
  while (pos + 12 <= bytes.size()) {
    uint32_t len = GetU32(&bytes[pos]);
    // Subtracting from the size, which the loop condition keeps from going below zero, avoids the
    // overflow that adding a huge len to pos could cause.
    if (len > bytes.size() - pos - 12) return std::nullopt;
    const uint8_t* type = &bytes[pos + 4];
    const uint8_t* data = &bytes[pos + 8];
    uLong crc = crc32(0L, type, static_cast<uInt>(len + 4));
    if (crc != GetU32(data + len)) return std::nullopt;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (len != 13) return std::nullopt;
      image.width = static_cast<int>(GetU32(data));
      image.height = static_cast<int>(GetU32(data + 4));
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) return std::nullopt;
      // Header values too big for int turn negative and fail here too. The upper limit keeps the
      // inflated size near 1 GiB, within 32 bits.
      if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) return std::nullopt;
      sawHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The image data may be split over several chunks that form a single zlib stream, so they
      // are joined before inflating.
      packed.insert(packed.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    pos += 12 + len;
  }
  if (!sawHeader) return std::nullopt;
  size_t stride = static_cast<size_t>(image.width) * 4;
  uLongf rawSize = static_cast<uLongf>((stride + 1) * static_cast<size_t>(image.height));
  std::vector<uint8_t> raw(rawSize);
  uLongf got = rawSize;
  // A stream that inflates to fewer bytes than the header promises is refused as well as a corrupt
  // one.
  if (uncompress(raw.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || got != rawSize)
    return std::nullopt;
  image.rgba.resize(stride * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = raw.data() + static_cast<size_t>(y) * (stride + 1);
    uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * stride;
    const uint8_t* prev = y > 0 ? row - stride : nullptr;
    int type = in[0];
    if (type > 4) return std::nullopt;
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours come from the output, already restored, so rows and bytes must be rebuilt in
      // order.
      int a = i >= 4 ? row[i - 4] : 0;
      int b = prev ? prev[i] : 0;
      int c = (prev && i >= 4) ? prev[i - 4] : 0;
      int pred = 0;
      switch (type) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: pred = Paeth(a, b, c); break;
        default: pred = 0; break;
      }
      row[i] = static_cast<uint8_t>(in[1 + i] + pred);
    }
  }
  return image;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  // Stream-buffer iterators keep whitespace bytes. An empty file gives an empty vector, not
  // nullopt.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace qv::art
