/*
 * Tests the table of localized texts from its JSON form to the lookup of a single text. Read gives
 * a table of languages and terms, Build picks one language column and fills its gaps from English,
 * and Find answers from what was built. A built table stays as it is until it is invalidated or
 * changed, so the tests call Invalidate or start from a new table before building another
 * language. The last tests cover writing the table out and adding to it in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/localize/localize_data_asset.h"

namespace qv {
namespace {

// English, Korean and a third column whose texts are mostly missing.
constexpr const char* ThreeColumns = R"({
  "languages": [ {"code": "en", "name": "English"}, {"code": "ko", "name": "Korean"},
                 {"code": "ja", "name": "Japanese"} ],
  "terms": [
    {"key": "Title/SignIn", "values": ["Sign In", "로그인", "ログイン"]},
    {"key": "Error/NoMoreMap", "values": ["No more maps", ""]},
    {"key": "Button/Ok", "values": ["OK"]},
    {"key": "Error/Blank", "values": ["", ""]}
  ]
})";

// Uses EXPECT because ASSERT can only be used in a function that returns void. After a failed read
// the caller goes on with an empty table, and the failure is still reported.
LocalizeDataAsset ReadOk(const char* json) {
    auto table = LocalizeDataAsset::Read(json);
    EXPECT_TRUE(table.Ok()) << table.Error();
    return table.Ok() ? std::move(table).Value() : LocalizeDataAsset{};
}

// Refusal covers text that does not parse, a top level that is no object, and a missing or wrongly
// typed "languages" or "terms". Damage inside these two arrays is handled entry by entry instead,
// except for bytes that are not UTF-8, which fail the whole document.
TEST(LocalizeDataAsset, ADocumentThatIsNoTableIsRefused) {
    const char* cases[] = {
        "",
        "not json",
        R"({"languages": [], "terms": [)",
        "[1, 2, 3]",
        "\"Localize\"",
        R"({"terms": []})",
        R"({"languages": []})",
        R"({"languages": {}, "terms": []})",
        R"({"languages": [], "terms": "none"})",
        "{\"languages\": [], \"terms\": [{\"key\": \"\xff\xfe\"}]}",  // not UTF-8
    };
    for (const char* json : cases) {
        const auto table = LocalizeDataAsset::Read(json);
        EXPECT_FALSE(table.Ok()) << json;
        EXPECT_FALSE(table.Error().empty());
    }
}

// The problems list is optional, and damage in single entries does not make Read fail.
TEST(LocalizeDataAsset, DamagedEntriesAreLeftOutAndDescribed) {
    std::vector<std::string> problems;
    const auto table = LocalizeDataAsset::Read(R"({
      "languages": [ {"code": "en", "name": "English"}, 7, {"code": "ko", "name": 3} ],
      "terms": [
        {"key": "Title/SignIn", "values": ["Sign In", 5, "로그인", null]},
        "stray",
        {"values": ["no key"]},
        {"key": "", "values": ["empty key"]},
        {"key": 12},
        {"key": "Title/SignIn", "values": ["again"]},
        {"key": "Button/Ok", "values": "OK"},
        {"key": "Button/Yes"}
      ]})",
                                               &problems);
    ASSERT_TRUE(table.Ok()) << table.Error();
    const LocalizeDataAsset& t = table.Value();
    // A damaged language keeps its column so that later columns line up.
    ASSERT_EQ(t.languages.size(), 3u);
    // The entry 7 becomes a language with an empty name, so "ko" stays at column 2 and the third
    // value of a term still belongs to it.
    EXPECT_EQ(t.languages[1].name, "");
    EXPECT_EQ(t.languages[2].code, "ko");
    EXPECT_EQ(t.languages[2].name, "");
    ASSERT_EQ(t.terms.size(), 3u);
    EXPECT_EQ(t.terms[0].key, "Title/SignIn");
    // The number 5 and the null both become empty texts in their own columns, but only the 5
    // counts as a problem. The repeated "Title/SignIn" is dropped, so the first entry wins.
    EXPECT_EQ(t.terms[0].values, (std::vector<std::string>{"Sign In", "", "로그인", ""}));
    EXPECT_EQ(t.terms[1].key, "Button/Ok");
    // A term whose values are unusable or absent is kept with no values, so its key remains known.
    EXPECT_TRUE(t.terms[1].values.empty());
    EXPECT_EQ(t.terms[2].key, "Button/Yes");
    // 7, name 3, value 5, "stray", no key, empty key, key 12, repeated key, values "OK".
    EXPECT_EQ(problems.size(), 9u);
}

// A text taken from English counts as fallen back, and one that is empty in English too counts as
// missing. For Korean, "Error/NoMoreMap" is empty and "Button/Ok" has no second value, which makes
// 2; "Error/Blank" is only in the missing list.
TEST(LocalizeDataAsset, BuildTakesTheLanguageColumnAndEnglishForItsGaps) {
    struct Case {
        const char* language;
        int column;
        std::vector<std::string> texts;  // SignIn, NoMoreMap, Ok, Blank
        size_t fallenBack;
    };
    const Case cases[] = {
        {"Korean", 1, {"로그인", "No more maps", "OK", ""}, 2},
        {"Japanese", 2, {"ログイン", "No more maps", "OK", ""}, 2},
        {"English", 0, {"Sign In", "No more maps", "OK", ""}, 0},
        {"Finnish", 0, {"Sign In", "No more maps", "OK", ""}, 0},
        {"korean", 0, {"Sign In", "No more maps", "OK", ""}, 0},  // names match exactly
        {"", 0, {"Sign In", "No more maps", "OK", ""}, 0},
    };
    const char* keys[] = {"Title/SignIn", "Error/NoMoreMap", "Button/Ok", "Error/Blank"};
    for (const Case& c : cases) {
        // Each case reads a table of its own, because Build does nothing on one that is already
        // built.
        LocalizeDataAsset table = ReadOk(ThreeColumns);
        LocalizeDataAsset::BuildReport report;
        ASSERT_TRUE(table.Build(c.language, &report));
        EXPECT_EQ(report.column, c.column) << c.language;
        for (size_t i = 0; i < 4; ++i) {
            const std::string* text = table.Find(keys[i]);
            ASSERT_NE(text, nullptr) << keys[i];
            EXPECT_EQ(*text, c.texts[i]) << c.language << " " << keys[i];
        }
        // With English as the chosen column there is nothing to fall back from, so the count is 0,
        // also for languages the table lacks.
        EXPECT_EQ(report.fallenBack.size(), c.fallenBack) << c.language;
        EXPECT_EQ(report.missing, std::vector<std::string>{"Error/Blank"}) << c.language;
        // A null pointer means that the key is unknown; a known key without text gives a pointer
        // to an empty string, as "Error/Blank" does.
        EXPECT_EQ(table.Find("Error/Unknown"), nullptr);
    }
}

// The refused second build must leave the Korean texts in place; only Invalidate lets the new
// language in.
TEST(LocalizeDataAsset, BuildsOnceUntilInvalidated) {
    LocalizeDataAsset table = ReadOk(ThreeColumns);
    EXPECT_EQ(table.Find("Title/SignIn"), nullptr) << "nothing before the first build";
    ASSERT_TRUE(table.Build("Korean"));
    EXPECT_FALSE(table.Build("Japanese")) << "already built";
    EXPECT_EQ(*table.Find("Title/SignIn"), "로그인");
    table.Invalidate();
    ASSERT_TRUE(table.Build("Japanese"));
    EXPECT_EQ(*table.Find("Title/SignIn"), "ログイン");
}

// Finnish is not in the table and there is no English to stand in, so the column is -1 and both
// keys are missing. They are still found, with empty texts.
TEST(LocalizeDataAsset, WithoutAnEnglishColumnGapsStayEmpty) {
    LocalizeDataAsset table = ReadOk(R"({"languages": [{"code": "ko", "name": "Korean"}],
        "terms": [{"key": "A/B", "values": ["가"]}, {"key": "A/C", "values": [""]}]})");
    LocalizeDataAsset::BuildReport report;
    table.Build("Finnish", &report);
    EXPECT_EQ(report.column, -1);
    EXPECT_EQ(*table.Find("A/B"), "");
    EXPECT_EQ(report.missing.size(), 2u);
    table.Invalidate();
    table.Build("Korean");
    EXPECT_EQ(*table.Find("A/B"), "가");
    EXPECT_EQ(*table.Find("A/C"), "");
}

// Comparing the values as whole vectors also checks their lengths: "Button/Ok" has one value for
// three languages and must not come back padded.
TEST(LocalizeDataAsset, WrittenTablesReadBackTheSame) {
    const LocalizeDataAsset table = ReadOk(ThreeColumns);
    std::vector<std::string> problems;
    const auto again = LocalizeDataAsset::Read(table.Write(), &problems);
    ASSERT_TRUE(again.Ok());
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(again.Value().languages.size(), 3u);
    EXPECT_EQ(again.Value().languages[2].code, "ja");
    ASSERT_EQ(again.Value().terms.size(), table.terms.size());
    for (size_t i = 0; i < table.terms.size(); ++i) {
        EXPECT_EQ(again.Value().terms[i].key, table.terms[i].key);
        EXPECT_EQ(again.Value().terms[i].values, table.terms[i].values);
    }
}

TEST(LocalizeDataAsset, AuthoringAddsTermsAndLanguages) {
    LocalizeDataAsset table = ReadOk(ThreeColumns);
    // Keys come in the order of the terms in the document, not sorted.
    EXPECT_EQ(table.GetTerms(), (std::vector<std::string>{"Title/SignIn", "Error/NoMoreMap", "Button/Ok", "Error/Blank"}));

    // A new language by coded name, an existing one by code or by plain name.
    EXPECT_EQ(table.TryAddLanguage("Finnish [fi]"), 3);
    // The code "fi" matches column 3, so no column is added and the name stays "Finnish".
    EXPECT_EQ(table.TryAddLanguage("Suomi [fi]"), 3);
    EXPECT_EQ(table.TryAddLanguage("Korean"), 1);
    EXPECT_EQ(table.TryAddLanguage("Klingon"), 4);
    // "Klingon" has no code, so the second call can find the column only by its name.
    EXPECT_EQ(table.TryAddLanguage("Klingon"), 4);
    // An empty name is refused with -1, which AddTerm in turn refuses as a column.
    EXPECT_EQ(table.TryAddLanguage(""), -1);
    ASSERT_EQ(table.languages.size(), 5u);
    EXPECT_EQ(table.languages[3].name, "Finnish");

    // The existing term is padded up to the column; a new one is appended.
    ASSERT_TRUE(table.AddTerm(3, "Button/Ok", "Selvä"));
    // "Button/Ok" had one value; writing to column 3 needs four, so columns 1 and 2 are filled
    // with empty texts.
    EXPECT_EQ(table.terms[2].values, (std::vector<std::string>{"OK", "", "", "Selvä"}));
    ASSERT_TRUE(table.AddTerm(1, "Button/Yes", "예"));
    EXPECT_EQ(table.terms.back().key, "Button/Yes");
    // A new term is padded only up to the column it is given, here two values in a table of five
    // languages.
    EXPECT_EQ(table.terms.back().values, (std::vector<std::string>{"", "예"}));
    EXPECT_FALSE(table.AddTerm(-1, "Button/No", "x"));
    EXPECT_EQ(table.GetTerms().back(), "Button/Yes") << "the key list follows additions";

    // Added texts show on the next build.
    table.Build("Finnish");
    EXPECT_EQ(*table.Find("Button/Ok"), "Selvä");
    ASSERT_TRUE(table.AddTerm(3, "Button/Ok", "Hyvä"));
    // This build takes effect without a call to Invalidate, because adding a term already marks
    // the table as not built.
    table.Build("Finnish");
    EXPECT_EQ(*table.Find("Button/Ok"), "Hyvä");

    // Clear drops the terms and the built texts but keeps the languages, so column numbers handed
    // out earlier still hold.
    table.Clear();
    EXPECT_TRUE(table.terms.empty());
    EXPECT_TRUE(table.GetTerms().empty());
    EXPECT_FALSE(table.Built());
    EXPECT_EQ(table.languages.size(), 5u);
}

}  // namespace
}  // namespace qv
