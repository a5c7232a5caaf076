/*
 * Decodes, folds and judges nicknames. List entries and nicknames pass through the same
 * FoldNickname, so plain byte comparison is enough afterwards. Profanity entries also lose their
 * separators, as the nickname does before the search, while banned names keep theirs and must
 * match whole. A NicknameRules is filled by its constructor or by Load, and Check then only reads
 * it.
 */
#include "server/accounts/nickname_rules.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qv::server::accounts {

namespace {

// The C library's Unicode character classes and case mapping.
locale_t UnicodeLocale() {
    // Made on first use and kept for the life of the process. Initialization of a local static is
    // thread-safe, and if it throws, the next call tries again.
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (made == static_cast<locale_t>(nullptr)) throw std::runtime_error("the C.UTF-8 locale is not available");
        return made;
    }();
    return locale;
}

// Puts six bits in each continuation byte and the rest in the lead byte. For U+00EB, 0xEB >> 6 is
// 3, giving 0xC3, and 0xEB & 0x3F is 0x2B, giving 0xAB. The code point must be valid already, as
// nothing is checked here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool AllowedCharacter(char32_t c) {
    if (c == U'_' || c == U'-' || (c >= U'0' && c <= U'9')) return true;
    return iswalpha_l(static_cast<wint_t>(c), UnicodeLocale()) != 0;
}

std::string WithoutSeparators(std::string text) {
    // Working on bytes cannot damage other letters: every byte of a multi-byte UTF-8 sequence is
    // 0x80 or above, so none equals '_' or '-'.
    std::erase_if(text, [](char c) { return c == '_' || c == '-'; });
    return text;
}

std::vector<std::string> ListEntries(std::string_view text, bool stripSeparators) {
    std::vector<std::string> entries;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // A '#' cuts the line wherever it stands, so a comment may follow an entry.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        std::string entry = FoldNickname(line.substr(first, last - first + 1));
        if (stripSeparators) entry = WithoutSeparators(entry);
        // An entry of separators alone is empty after stripping. It must be dropped, because an
        // empty word is found in every nickname and would refuse them all.
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::string ReadOrCreate(const std::filesystem::path& file, std::string_view defaults) {
    // A file that exists is never overwritten, so operators' edits survive a restart, and a list
    // they emptied stays empty.
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << defaults;
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The high bits of the lead byte tell how many continuation bytes follow, and each of those adds
// six bits. Any fault rejects the whole text instead of skipping a character.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<size_t>(extra) >= text.size()) return std::nullopt;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 AF would decode to 0x2F, which is below 0x80, the smallest value that needs
        // two bytes, so they are refused.
        if (c < smallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
        out += c;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Each code point maps to exactly one other, though its byte length may change. Stored keys depend
// on this mapping: altering it would leave existing nick_key values unmatched.
std::string FoldNickname(std::string_view nick) {
    const auto points = DecodeUtf8(nick);
    if (!points) return std::string(nick);
    std::string out;
    out.reserve(nick.size());
    for (const char32_t c : *points) {
        AppendUtf8(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), UnicodeLocale())));
    }
    return out;
}

NicknameRules::NicknameRules(std::vector<std::string> profanity, std::vector<std::string> banned) {
    for (const std::string& word : profanity) {
        // Brought to the form Check searches in; an entry with a capital or a separator left in it
        // could never match.
        std::string entry = WithoutSeparators(FoldNickname(word));
        if (!entry.empty()) profanity_.push_back(std::move(entry));
    }
    for (const std::string& name : banned) banned_.push_back(FoldNickname(name));
}

NicknameRules NicknameRules::Load(const std::filesystem::path& dataFolder) {
    NicknameRules rules;
    rules.profanity_ = ListEntries(ReadOrCreate(dataFolder / ProfanityFileName, DefaultProfanityList()), true);
    rules.banned_ = ListEntries(ReadOrCreate(dataFolder / BannedNicknamesFileName, DefaultBannedNicknameList()), false);
    return rules;
}

// The order decides which key a nickname with several faults gets: length comes before characters,
// and both before the lists. Length counts code points, so "Zoë" is 3 although it takes 4 bytes.
std::optional<std::string> NicknameRules::Check(std::string_view nick) const {
    const auto points = DecodeUtf8(nick);
    if (!points) return "InvalidCharacter";
    if (points->size() < MinNameLength) return "ShortNickname";
    if (points->size() > MaxNameLength) return "LongNickname";
    if (!std::all_of(points->begin(), points->end(), AllowedCharacter)) return "InvalidCharacter";
    const std::string folded = FoldNickname(nick);
    // Separators do not hide a word: "b-a-d" holds "bad".
    const std::string joined = WithoutSeparators(folded);
    for (const std::string& word : profanity_) {
        if (joined.find(word) != std::string::npos) return "ProfaneName";
    }
    // Compared with separators in place, so "Moderator" folds to "moderator" and matches that
    // entry, while a longer name containing it does not.
    if (std::find(banned_.begin(), banned_.end(), folded) != banned_.end()) return "BannedNickname";
    return std::nullopt;
}

}  // namespace qv::server::accounts
