#pragma once
// Text drawn by the renderer: the two font faces at the sizes asked for, and
// one texture per distinct label (white glyphs, tinted when drawn), reused
// from frame to frame. A label not drawn for EvictAfterFrames frames is
// dropped at the end of a frame; so are the least recently used ones beyond
// MaxEntries.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sprite/text_renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace qv {

class TextCache {
public:
    static constexpr uint64_t EvictAfterFrames = 300;
    static constexpr size_t MaxEntries = 2048;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Debian's DejaVu Sans (Latin) and Nanum Gothic (Hangul) unless changed.
    void SetFontPath(FontChoice face, std::string path);
    const std::string& FontPath(FontChoice face) const;

    // The texture of `text` in `face` (Latin or Hangul) at `pixelSize`, lines
    // broken at `wrapWidth` pixels when it is above 0 and aligned by `align`.
    // Null when the text is empty or the face cannot be opened (logged once).
    const Entry* Get(std::string_view text, FontChoice face, int pixelSize, int wrapWidth, TextAlign align);
    // Size in pixels of one line of `text`; zero when the face cannot be opened.
    bool Measure(std::string_view text, FontChoice face, int pixelSize, int& width, int& height);
    // Line height of the face at `pixelSize`.
    int LineHeight(FontChoice face, int pixelSize);

    void EndFrame();
    size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<int, int, int, int, std::string>;  // face, size, wrap, align, text
    TTF_Font* Font(FontChoice face, int pixelSize);
    void Evict(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_;
    std::string latinPath_;
    std::string hangulPath_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 1;
    bool warnedLatin_ = false;
    bool warnedHangul_ = false;
    bool ttfReady_ = false;
};

}  // namespace qv
