#pragma once
// An image with per-pixel access, for pictures the game paints itself (the
// editor's pixel background, map previews). Pixel (0, 0) is the bottom-left
// one, rows run up like world y. Every edit bumps Version(), and whoever
// shows the image (the renderer) uploads it again when the version changed.
// Pure data: no display needed.
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"

namespace qv {

class PixelImage {
public:
    PixelImage();
    PixelImage(int width, int height, Color fill = Color::Clear());
    PixelImage(const PixelImage& other);
    PixelImage& operator=(const PixelImage& other);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Clear (0, 0, 0, 0) outside the image.
    Color GetPixel(int x, int y) const;
    // Ignored outside the image.
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);
    // New size, every pixel `fill`.
    void Reset(int width, int height, Color fill = Color::Clear());

    // Unique among the images of this process; a copy gets its own.
    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    // Rows bottom first, x fastest.
    const std::vector<Color>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace qv
