#pragma once
// What a new nickname must be: 2 to 16 characters (code points), each a
// letter of any script, a digit, '_' or '-'; no word of the profanity list
// inside it; not a name of the banned list. Nicknames are unique regardless
// of letter case: FoldNickname gives the form they are compared in.
//
// The two lists are text files in the server's data folder, one entry a
// line ('#' starts a comment), made with the built-in entries on the first
// start and read at every start; operators edit them freely. Names banned
// with `quorvel-server admin ban-nickname` are kept in the database instead,
// so that every server process sharing it sees them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server::accounts {

inline constexpr const char* ProfanityFileName = "profanity.txt";
inline constexpr const char* BannedNicknamesFileName = "banned-nicknames.txt";
inline constexpr size_t MinNameLength = 2;
inline constexpr size_t MaxNameLength = 16;

// The code points of UTF-8 text; none when the text is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// Lower case, code point by code point; invalid UTF-8 comes back unchanged.
std::string FoldNickname(std::string_view nick);

class NicknameRules {
public:
    NicknameRules() = default;
    NicknameRules(std::vector<std::string> profanity, std::vector<std::string> banned);
    // Reads the two lists from the data folder, writing the built-in ones
    // first where a file is missing. Throws std::runtime_error.
    static NicknameRules Load(const std::filesystem::path& dataFolder);

    // The refusal key for a new nickname, or none when it may be taken.
    // Length and characters: "ShortNickname", "LongNickname",
    // "InvalidCharacter"; the lists: "ProfaneName", "BannedNickname".
    std::optional<std::string> Check(std::string_view nick) const;

private:
    std::vector<std::string> profanity_;  // folded, without '_' and '-'
    std::vector<std::string> banned_;     // folded
};

// The built-in list texts, as written on the first start.
std::string_view DefaultProfanityList();
std::string_view DefaultBannedNicknameList();

}  // namespace qv::server::accounts
