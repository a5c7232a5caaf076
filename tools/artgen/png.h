#pragma once
// PNG files of 8-bit RGBA images, written and read with zlib. The reader
// handles what the writer produces (8-bit RGBA, not interlaced, any row
// filter); it lets tests and tools check generated images.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::art {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes per pixel, straight alpha

  uint8_t Alpha(int x, int y) const { return rgba[static_cast<size_t>((y * width + x) * 4 + 3)]; }
};

std::vector<uint8_t> EncodePng(const Image& image);
// Empty on any malformed or unsupported input.
std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path);

}  // namespace qv::art
