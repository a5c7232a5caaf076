/*
 * Keeps an image's pixels row after row in one vector and marks changes for whoever caches a copy:
 * a constructed image takes a fresh id from a shared atomic counter, and a write inside the image
 * raises the version.
 */
#include "engine/sprite/pixel_image.h"

#include <algorithm>
#include <atomic>

namespace qv {

namespace {

std::atomic<uint64_t> nextImageId{1};

}  // namespace

PixelImage::PixelImage() : id_(nextImageId++) {}

PixelImage::PixelImage(int width, int height, Color fill) : id_(nextImageId++) { Reset(width, height, fill); }

PixelImage::PixelImage(const PixelImage& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_), id_(nextImageId++) {}

// The id stays and this image's own version goes up; copying the other's version could repeat a
// number already seen for this id.
PixelImage& PixelImage::operator=(const PixelImage& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        ++version_;
    }
    return *this;
}

Color PixelImage::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return Color::Clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void PixelImage::SetPixel(int x, int y, Color color) {
    if (!Contains(x, y)) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
    ++version_;
}

void PixelImage::Fill(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    ++version_;
}

void PixelImage::Reset(int width, int height, Color fill) {
    // Negative sizes become 0 here, since the cast to size_t below would make them huge.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
    ++version_;
}

}  // namespace qv
