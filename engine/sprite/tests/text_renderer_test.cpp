/*
 * Checks which face a text gets: Auto depends on whether its UTF-8 bytes hold Hangul, and an
 * explicit choice overrides that. The byte strings include a cut-off character and a stray byte,
 * which must not derail the scan.
 */
#include <gtest/gtest.h>

#include "engine/sprite/text_renderer.h"

namespace qv {
namespace {

TEST(TextRenderer, PicksTheHangulFaceOnlyForTextWithHangul) {
    struct Case {
        const char* text;
        FontChoice font;
    };
    const Case cases[] = {
        {"Level 12", FontChoice::Latin},
        {"", FontChoice::Latin},
        {"\xEB\xA0\x88\xEB\xB2\xA8 12", FontChoice::Hangul},           // syllables
        {"Stage \xE3\x84\xB1", FontChoice::Hangul},                    // compatibility jamo
        {"caf\xC3\xA9 \xE2\x98\x85", FontChoice::Latin},               // other non-ASCII
        {"\xEB\xA0", FontChoice::Latin},                               // cut off
        {"\xFF\xEB\xA0\x88", FontChoice::Hangul},                      // stray byte first
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseFont(FontChoice::Auto, c.text), c.font) << c.text;
    // The text does hold Hangul, but a face set by hand is kept.
    EXPECT_EQ(ChooseFont(FontChoice::Latin, "\xEB\xA0\x88"), FontChoice::Latin);

    TextRenderer label("\xED\x95\x9C");
    EXPECT_EQ(label.ResolvedFont(), FontChoice::Hangul);
    // The text is unchanged, so only the setting can alter the answer.
    label.SetFont(FontChoice::Latin);
    EXPECT_EQ(label.ResolvedFont(), FontChoice::Latin);
}

}  // namespace
}  // namespace qv
