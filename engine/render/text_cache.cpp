/*
 * Turns strings into SDL textures with SDL_ttf and keeps them between frames, so that a label
 * drawn again costs a lookup instead of a new rendering. A request goes through a map of finished
 * labels, then a map of fonts opened on demand by face and size, and ends as a texture stored with
 * the current frame number. EndFrame must run once per frame: it advances that number and drops
 * labels by age and count. An entry pointer handed out stays good until its label is evicted,
 * either there or by a change of font path.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace qv {

namespace {

constexpr const char* DefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DefaultHangul = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Any value but Hangul becomes Latin, so keys, paths and warning flags deal with just two faces.
FontChoice Face(FontChoice f) { return f == FontChoice::Hangul ? FontChoice::Hangul : FontChoice::Latin; }

int WrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), latinPath_(DefaultLatin), hangulPath_(DefaultHangul) {
    // The text library counts its initialisations, so each cache takes one.
    if (TTF_Init() == 0) {
        ttfReady_ = true;
    } else {
        Log::Errorf("Text: the font library did not start: ", TTF_GetError());
    }
}

// The textures belong to the renderer passed in, so the cache must be destroyed before it. Fonts
// are closed while the library is still running, and TTF_Quit only balances a TTF_Init that
// succeeded.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

void TextCache::SetFontPath(FontChoice face, std::string path) {
    face = Face(face);
    // Faces already opened at the old path go, and the labels drawn with them.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->first.first == static_cast<int>(face)) {
            TTF_CloseFont(it->second);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (std::get<0>(it->first) == static_cast<int>(face)) Evict(it);
        it = next;
    }
    if (face == FontChoice::Hangul) {
        hangulPath_ = std::move(path);
        // Clearing the flag lets Font try again after an earlier failure.
        warnedHangul_ = false;
    } else {
        latinPath_ = std::move(path);
        warnedLatin_ = false;
    }
}

const std::string& TextCache::FontPath(FontChoice face) const {
    return Face(face) == FontChoice::Hangul ? hangulPath_ : latinPath_;
}

TTF_Font* TextCache::Font(FontChoice face, int pixelSize) {
    if (!ttfReady_) return nullptr;
    face = Face(face);
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    bool& warned = face == FontChoice::Hangul ? warnedHangul_ : warnedLatin_;
    // One failed open stops further attempts for the face at every size not yet open, so a missing
    // file is logged once and not every frame.
    if (warned) return nullptr;
    TTF_Font* font = TTF_OpenFont(FontPath(face).c_str(), pixelSize);
    if (font == nullptr) {
        warned = true;
        Log::Errorf("Text: cannot open the font '", FontPath(face), "': ", TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(key, font);
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, FontChoice face, int pixelSize, int wrapWidth,
                                       TextAlign align) {
    // Tested before the clamp, so size 0 yields no label rather than one of 1 pixel.
    if (text.empty() || pixelSize <= 0) return nullptr;
    face = Face(face);
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    // Alignment counts only when wrapping, so unwrapped labels differing in nothing else share one
    // texture. Colour is not in the key; the text is rendered white.
    Key key{static_cast<int>(face), pixelSize, wrapWidth, wrapWidth > 0 ? static_cast<int>(align) : 0,
            std::string(text)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(face, pixelSize);
    if (font == nullptr) return nullptr;
    const std::string& str = std::get<4>(key);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0) {
        // The alignment is state of the font, which labels of the same face and size share, so it
        // is set before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, WrappedAlign(align));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, str.c_str(), white);
    }
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &entries_.emplace(std::move(key), entry).first->second;
}

bool TextCache::Measure(std::string_view text, FontChoice face, int pixelSize, int& width, int& height) {
    width = height = 0;
    TTF_Font* font = Font(face, pixelSize);
    if (font == nullptr) return false;
    // The copy supplies the terminating zero that a string_view may lack. The size is that of the
    // text unwrapped.
    return TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) == 0;
}

int TextCache::LineHeight(FontChoice face, int pixelSize) {
    TTF_Font* font = Font(face, pixelSize);
    return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

void TextCache::Evict(std::map<Key, Entry>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        // Were the limit 10, a label last used in frame 5 would survive the end of frame 15 and go
        // at the end of frame 16.
        if (it->second.lastUsed + EvictAfterFrames < frame_) Evict(it);
        it = next;
    }
    if (entries_.size() > MaxEntries) {
        std::vector<std::pair<uint64_t, const Key*>> byAge;
        for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.lastUsed, &key);
        std::sort(byAge.begin(), byAge.end());
        // Keys are collected before anything is evicted because the loop bound reads the map's
        // size. Evicting inside the loop with 4 too many would stop after 2.
        std::vector<Key> doomed;
        for (size_t i = 0; i < entries_.size() - MaxEntries; ++i) doomed.push_back(*byAge[i].second);
        for (const Key& k : doomed) Evict(entries_.find(k));
    }
    ++frame_;
}

}  // namespace qv
