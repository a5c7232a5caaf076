// The shipped table: readable without a single damaged entry, a text in both
// columns for every key, the same arguments in both, and every key that
// other parts of the game ask for by its text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "ui/localize/keys.h"
#include "ui/localize/localize.h"
#include "ui/localize/localize_data_asset.h"
#include "ui/localize/texts.h"

namespace qv {
namespace {

// Reads the shipped table afresh for each caller and hands `problems` on to the reader. The checks
// are EXPECT because ASSERT can only be used in a function returning void. On failure the test is
// already marked as failed and the caller gets an empty table, so loops over its terms do nothing.
LocalizeDataAsset ShippedTable(std::vector<std::string>* problems = nullptr) {
    const Assets assets(QUORVEL_ASSETS_DIR);
    auto text = assets.LoadText(Localizer::AssetAddress);
    EXPECT_TRUE(text.Ok()) << text.Error();
    if (!text.Ok()) return {};
    auto table = LocalizeDataAsset::Read(text.Value(), problems);
    EXPECT_TRUE(table.Ok()) << table.Error();
    return table.Ok() ? std::move(table).Value() : LocalizeDataAsset{};
}

// Returns the first term with exactly this key, or null when there is none. The pointer leads into
// `table.terms`, so the table must be a local that outlives it; passing a temporary would leave
// the pointer dangling.
const LocalizeDataAsset::Term* FindTerm(const LocalizeDataAsset& table, std::string_view key) {
    for (const auto& t : table.terms) {
        if (t.key == key) return &t;
    }
    return nullptr;
}

// Looks only for a lead byte from EA to ED, which a continuation byte (80 to BF) can never be. "맵"
// is EB A7 B5, so its first byte decides. The bound is written i + 2 < size, not i < size - 2,
// because the size is unsigned and would wrap for a text shorter than two bytes.
bool HasHangul(std::string_view utf8) {
    // Hangul syllables U+AC00-U+D7A3 are encoded EA B0 80 - ED 9E A3.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0xEA && b <= 0xED) return true;
    }
    return false;
}

// The "{n}" placeholders of a text.
std::multiset<std::string> Placeholders(std::string_view text) {
    // A multiset ignores order but counts repeats: a translation may turn "{0} of {1}" round, yet
    // using "{0}" twice where the other language has it once is a difference.
    std::multiset<std::string> found;
    // The search goes on one character after each "{", so in "{0}/{1}" it finds the braces at 0
    // and 4. A brace that is never closed adds nothing, and what stands between the braces is not
    // checked to be a number.
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close != std::string_view::npos) found.insert(std::string(text.substr(open, close - open + 1)));
    }
    return found;
}

TEST(ShippedTable, ReadsWithoutProblemsWithEnglishAndKoreanColumns) {
    std::vector<std::string> problems;
    const LocalizeDataAsset table = ShippedTable(&problems);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The column order fixed here, English at 0 and Korean at 1, is what the other tests rely on
    // when they read values[0] and values[1].
    ASSERT_EQ(table.languages.size(), 2u);
    EXPECT_EQ(table.LanguageIndex("English"), 0);
    EXPECT_EQ(table.LanguageIndex("Korean"), 1);
    EXPECT_EQ(table.languages[0].code, "en");
    EXPECT_EQ(table.languages[1].code, "ko");
}

// Labels of the game's own layouts and the campaign's world names, beside
// the keys of the list.
bool IsLayoutLabel(std::string_view key) {
    // "House/" is also a category of the key list, so a key such as "House/Tip1" counts as a
    // layout label too. The slash is part of each prefix, so that a longer category name starting
    // with the same letters does not match.
    for (std::string_view category : {"UI/", "Startup/", "House/", "World/"}) {
        if (key.starts_with(category)) return true;
    }
    return false;
}

TEST(ShippedTable, EveryKeyHasAnEnglishAndAKoreanText) {
    const LocalizeDataAsset table = ShippedTable();
    for (const Keys key : AllKeys()) {
        const auto* term = FindTerm(table, KeyText(key));
        ASSERT_NE(term, nullptr) << KeyText(key);
        // Guards the two index reads below, since a term with fewer columns would be read out of
        // range.
        ASSERT_EQ(term->values.size(), 2u) << term->key;
        const std::string& english = term->values[0];
        const std::string& korean = term->values[1];
        EXPECT_FALSE(english.empty()) << term->key;
        EXPECT_FALSE(HasHangul(english)) << term->key;
        // One Hangul syllable is enough, which catches an English text left in the Korean column.
        EXPECT_TRUE(HasHangul(korean)) << term->key << ": \"" << korean << "\" is not Korean";
        EXPECT_EQ(Placeholders(english), Placeholders(korean)) << term->key;
    }
    // Every term is a key of the list or a label of the game's layouts,
    // once, and the labels are in both languages too.
    std::set<std::string> seen;
    for (const auto& term : table.terms) {
        EXPECT_TRUE(KeyFromText(term.key).has_value() || IsLayoutLabel(term.key)) << term.key;
        // insert reports false in `second` when the key is already in the set, so a term listed
        // twice fails at its second appearance.
        EXPECT_TRUE(seen.insert(term.key).second) << term.key;
        // Terms of the key list were checked in the loop above; only the layout labels go on to
        // the same checks here.
        if (KeyFromText(term.key).has_value()) continue;
        ASSERT_EQ(term.values.size(), 2u) << term.key;
        EXPECT_FALSE(term.values[0].empty()) << term.key;
        EXPECT_TRUE(HasHangul(term.values[1])) << term.key << ": \"" << term.values[1] << "\" is not Korean";
        EXPECT_EQ(Placeholders(term.values[0]), Placeholders(term.values[1])) << term.key;
    }
}

TEST(ShippedTable, TextsThatTakeArgumentsHaveThem) {
    const LocalizeDataAsset table = ShippedTable();
    struct Case {
        const char* key;
        std::multiset<std::string> placeholders;
    };
    const Case cases[] = {
        {"Message/SaveMap", {"{0}"}},               // the slot number
        {"Error/RequiredTile", {"{0}"}},            // the missing tile
        {"Error/RequiredOneMoreTile", {"{0}"}},     // the unpaired tile
        {"Error/RequiredPartnerTile", {"{0}", "{1}"}},  // the tile and its partner
        {"House/VideoCountdown", {"{0}"}},          // the seconds left
    };
    std::set<std::string> withArguments;
    for (const Case& c : cases) {
        const auto* term = FindTerm(table, c.key);
        ASSERT_NE(term, nullptr) << c.key;
        // Only the English column is compared. The five keys are all in the key list, so the test
        // above already holds their Korean texts to the same placeholders.
        EXPECT_EQ(Placeholders(term->values.at(0)), c.placeholders) << c.key;
        withArguments.insert(c.key);
    }
    // The reverse check: a term not named in the cases must take no arguments, so a new key with a
    // placeholder has to be added there. Layout labels are passed over, and with them the other
    // House keys.
    for (const auto& term : table.terms) {
        if (withArguments.contains(term.key) || IsLayoutLabel(term.key)) continue;
        EXPECT_TRUE(Placeholders(term.values.at(0)).empty()) << term.key;
    }
}

// Keys that the screens, the editor and the online features ask for by name
// (and the names the server sends back under the Error category).
TEST(ShippedTable, HoldsEveryKeyTheGameAsksFor) {
    const char* asked[] = {
        "Title/SignIn", "Title/SignUp", "Title/Message", "Button/SignIn", "Button/SignUp",
        "Message/InputMapname", "Message/InputMapName", "Message/SaveMap", "Message/LoadMap",
        "Message/SaveComplete", "Message/LoadComplete", "Message/QuitLevelEditor", "Message/CanUploadMap",
        "Message/UploadCompleteMap", "Message/DeleteMap", "Message/LikeCancel", "Message/GuestPlayExpert",
        "UI/Expert", "UI/ExpertCleared",
        "Error/ShortNickname", "Error/LongNickname", "Error/ShortPassword", "Error/LongPassword",
        "Error/ConfirmPasswordNotMatch", "Error/AlreadyUsingNickname", "Error/WrongNickOrPassword",
        "Error/EmptyNickOrPassword", "Error/BannedNickname", "Error/ProfaneName", "Error/InvalidCharacter",
        "Error/InvalidUser", "Error/NoMoreMap", "Error/CannotFoundMap", "Error/CannotFoundNickname",
        "Error/WrongLengthMapName", "Error/ServerError", "Error/NotClearedMap", "Error/AlreadyUsingMapName",
        "Error/TooLargeDataSize", "Error/ExpiredToken", "Error/RequiredTile", "Error/RequiredOneMoreTile",
        "Error/RequiredPartnerTile", "Error/UnsupportTile", "Error/EmptyEmailAddress",
        // The sign-in window's mode switch and the cloud save's buttons.
        "UI/HaveAccount", "UI/NeedAccount", "UI/Cloud", "UI/CloudSave", "UI/CloudLoad", "Title/PatchNotes",
        // The server's own refusals beyond those.
        "Error/AlreadyRatedMap", "Error/NotPlayedMap", "Error/InvalidRating", "Error/InvalidMapData",
        "Error/InvalidMapHash", "Error/InvalidSlot", "Error/InvalidPlayTime", "Error/InvalidReplay",
        "Error/TooManyAttempts", "Error/TooManyUploads", "Error/UpdateRequired", "Error/NoAuthorRoute",
        "Error/InvalidReportReason", "Error/AlreadyReportedMap",
        // The map store's labels.
        "UI/StoreNew", "UI/StoreRandom", "UI/StorePlays", "UI/StoreRating", "UI/StoreLiked", "UI/StoreAuto",
        "UI/StoreMap", "UI/StoreNick", "UI/StoreMyMap", "UI/StoreLike", "UI/StoreLikeCancel", "UI/StoreDelete",
        "UI/StoreCopy", "UI/StoreLoad", "UI/StoreRate", "UI/StoreHidden",
        // The viewer's best times, the author's route and the report window.
        "UI/StoreReport", "UI/StoreTimes", "UI/BoardTimes", "UI/BoardLoading", "UI/BoardFailed", "UI/BoardEmpty", "UI/BoardMine",
        "UI/BoardMineNone", "UI/BoardWatch", "UI/ReportTitle", "UI/ReportOffensive", "UI/ReportBroken",
        "UI/ReportCopied", "UI/ReportSpam", "UI/ReportThanks",
    };
    const LocalizeDataAsset table = ShippedTable();
    // The "UI/" keys are not in the enumeration, so loops over AllKeys() do not reach them. EXPECT
    // lets one run report each missing key instead of stopping at the first.
    for (const char* key : asked) EXPECT_NE(FindTerm(table, key), nullptr) << key;
}

TEST(ShippedTable, TheTextsOfEachLanguageAreLookedUp) {
    Localizer english(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)), "English");
    Localizer korean(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)), "Korean");
    // The table has no Finnish column, so this localizer shows the fallback to English.
    Localizer finnish(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)), "Finnish");
    // Capturing starts once the localizers are built, so the final check covers what is logged
    // from here on: the lookups must not log anything.
    LogCapture log;
    EXPECT_EQ(english.Get("Error/ShortNickname"), "Your nickname must be at least 2 characters long.");
    EXPECT_EQ(korean.Get("Error/ShortNickname"), "닉네임은 2자 이상이어야 합니다.");
    EXPECT_EQ(finnish.Get("Error/ShortNickname"), english.Get("Error/ShortNickname"));
    for (const Keys key : AllKeys()) {
        EXPECT_TRUE(korean.Contains(KeyText(key))) << KeyText(key);
        // A Korean lookup that fell back to the English text would give two equal texts and fail
        // here.
        EXPECT_NE(korean.Get(KeyText(key)), english.Get(KeyText(key))) << KeyText(key);
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// Each accessor looks up the key of its own name.
TEST(Texts, AccessorsReadTheKeyOfTheirName) {
    // This changes the process's shared localizer, which the T accessors and Localize::Get below
    // both read. The test does not put the source or the language back, so they stay set for
    // whatever runs later in the same process.
    Localize::Default().SetSource(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)));
    Localize::SetSystemLanguage("Korean");
    EXPECT_EQ(T::Error::ServerError(), "서버에 문제가 생겼습니다. 잠시 후 다시 시도해 주세요.");
    EXPECT_EQ(T::Error::ServerError(), Localize::Get("Error/ServerError"));
    EXPECT_EQ(T::Message::InputMapName(), Localize::Get("Message/InputMapName"));
    EXPECT_EQ(T::Message::InputMapname(), Localize::Get("Message/InputMapname"));
    EXPECT_NE(T::Message::InputMapname(), T::Message::InputMapName());

    struct Accessor {
        const char* key;
        std::string (*get)();
    };
    // The key list itself fills this table: Button and Ok become {"Button/Ok", &T::Button::Ok}. A
    // key without an accessor in its category's class therefore does not compile.
    const Accessor accessors[] = {
#define QV_ACCESSOR_CASE(category, name) {#category "/" #name, &T::category::name},
        QV_LOCALIZE_KEYS(QV_ACCESSOR_CASE)
#undef QV_ACCESSOR_CASE
    };
    ASSERT_EQ(std::size(accessors), KeyCount);
    for (const Accessor& a : accessors) {
        const std::string text = a.get();
        // Needed beside the comparison, because two empty texts would also be equal.
        EXPECT_FALSE(text.empty()) << a.key;
        EXPECT_EQ(text, Localize::Get(a.key)) << a.key;
    }
    for (const Keys key : AllKeys()) EXPECT_EQ(Util::localize(key), Localize::Get(KeyText(key)));

    Localizer english(Localizer::FromAssets(Assets(QUORVEL_ASSETS_DIR)), "English");
    // The process's language is still Korean, so getting "OK" shows that the localizer passed in
    // is the one asked.
    EXPECT_EQ(Util::localize(english, Keys::Button__Ok), "OK");
    // The keys run from 0 to 90, so 99 lies outside them; the value has to be raised if the list
    // ever grows to 100 keys.
    EXPECT_EQ(Util::localize(static_cast<Keys>(99)), "") << "a value outside the list has no key";
}

}  // namespace
}  // namespace qv
