// Every shipped text can be drawn: for each text the renderer picks a face
// (Hangul for a text with Hangul, Latin otherwise), and that face must have a
// glyph for every character of the text. The text library does not fall back
// between faces, so a missing glyph would be drawn as an empty box.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/text_cache.h"
#include "engine/sprite/text_renderer.h"
#include "ui/localize/localize.h"
#include "ui/localize/localize_data_asset.h"

namespace qv {
namespace {

// Code points of UTF-8 text; an invalid sequence gives U+FFFD, which no face
// is expected to hold, so that it is reported.
std::vector<uint32_t> CodePoints(std::string_view utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = length == 1 ? b : b & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += length;
    }
    return out;
}

class LocalizeFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // The renderer's own text cache says which font files it draws with.
        cache_ = std::make_unique<TextCache>(renderer_);
        ASSERT_EQ(TTF_WasInit() > 0, true);
        for (const FontChoice face : {FontChoice::Latin, FontChoice::Hangul}) {
            TTF_Font* font = TTF_OpenFont(cache_->FontPath(face).c_str(), 16);
            ASSERT_NE(font, nullptr) << cache_->FontPath(face) << ": " << TTF_GetError();
            (face == FontChoice::Latin ? latin_ : hangul_) = font;
        }
    }
    void TearDown() override {
        if (latin_ != nullptr) TTF_CloseFont(latin_);
        if (hangul_ != nullptr) TTF_CloseFont(hangul_);
        cache_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }

    // The characters of `text` that its face cannot draw, as "U+XXXX".
    std::string Missing(const std::string& text) const {
        TTF_Font* font = ChooseFont(FontChoice::Auto, text) == FontChoice::Hangul ? hangul_ : latin_;
        std::string missing;
        for (const uint32_t cp : CodePoints(text)) {
            if (cp == '\n') continue;
            if (TTF_GlyphIsProvided32(font, cp) == 0) {
                char name[16];
                SDL_snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(cp));
                missing += name;
            }
        }
        return missing;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextCache> cache_;
    TTF_Font* latin_ = nullptr;
    TTF_Font* hangul_ = nullptr;
};

TEST_F(LocalizeFontTest, EveryShippedTextHasAGlyphForEachCharacter) {
    const Assets assets(QUORVEL_ASSETS_DIR);
    auto text = assets.LoadText(Localizer::AssetAddress);
    ASSERT_TRUE(text.Ok()) << text.Error();
    auto table = LocalizeDataAsset::Read(text.Value());
    ASSERT_TRUE(table.Ok()) << table.Error();
    ASSERT_GE(table.Value().languages.size(), 2u);
    size_t korean = 0;
    for (const auto& term : table.Value().terms) {
        for (size_t column = 0; column < term.values.size(); ++column) {
            const std::string& value = term.values[column];
            EXPECT_EQ(Missing(value), "") << term.key << " (" << table.Value().languages[column].name << "): " << value;
            if (ChooseFont(FontChoice::Auto, value) == FontChoice::Hangul) ++korean;
        }
    }
    EXPECT_GE(korean, table.Value().terms.size()) << "every term has a Korean text drawn in the Hangul face";
}

TEST_F(LocalizeFontTest, TheCheckFindsACharacterTheFaceLacks) {
    // DejaVu Sans has no Hangul; Nanum Gothic has no Devanagari.
    EXPECT_EQ(Missing("OK"), "");
    EXPECT_EQ(Missing("맵 \xE0\xA4\x95"), "U+0915 ");
    EXPECT_TRUE(TTF_GlyphIsProvided32(latin_, 0xB9F5) == 0) << "U+B9F5 (맵) in the Latin face";
}

}  // namespace
}  // namespace qv
