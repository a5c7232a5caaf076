/*
 * Tests the localizer as the interface uses it: a source gives the table text, the first lookup
 * reads and builds it, and later lookups answer from memory. A chosen current language outranks
 * the system language given at construction, and English stands in where a text is missing.
 * Changes of language or source raise an update to the registered handlers, and a captured log
 * shows that each problem is reported once. The last test runs lookups from several threads during
 * language changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "ui/localize/localize.h"

namespace qv {
namespace {

// The Korean column has both kinds of gap, an empty text for "Error/NoMoreMap" and no value for
// "Button/Ok", while "Error/Blank" has no text in either language.
constexpr const char* Table = R"({
  "languages": [ {"code": "en", "name": "English"}, {"code": "ko", "name": "Korean"} ],
  "terms": [
    {"key": "Title/SignIn", "values": ["Sign In", "로그인"]},
    {"key": "Error/NoMoreMap", "values": ["There are no more maps.", ""]},
    {"key": "Button/Ok", "values": ["OK"]},
    {"key": "Error/Blank", "values": ["", ""]}
  ]
})";

// A localizer over `json` that counts how often its table is read.
struct Counted {
    // The source holds a pointer to this object to count its reads, so a Counted must stay where
    // it was made.
    explicit Counted(std::string json, std::string language = "Korean")
        : localizer(
              [this, json = std::move(json)] {
                  ++reads;
                  return AssetResult<std::string>::Success(json);
              },
              std::move(language)) {}
    // Declared before the localizer so that the counter is set to 0 before the source that adds to
    // it exists.
    int reads = 0;
    Localizer localizer;
};

// The second constructor argument is the system language, which applies as long as no current
// language is set.
TEST(Localize, KoreanDeviceShowsKoreanAndEnglishWhereKoreanIsMissing) {
    Localizer l(Localizer::FromText(Table), "Korean");
    EXPECT_EQ(l.Get("Title/SignIn"), "로그인");
    EXPECT_EQ(l.Get("Error/NoMoreMap"), "There are no more maps.") << "empty Korean entry";
    EXPECT_EQ(l.Get("Button/Ok"), "OK") << "no Korean entry at all";
    EXPECT_EQ(l.ActiveColumn(), 1);
    EXPECT_TRUE(l.IsKorean());
}

// Without a matching column the localizer works on column 0, the English one, as its active
// column, so IsKorean is false.
TEST(Localize, ALanguageTheTableLacksShowsEnglish) {
    for (const char* language : {"Finnish", "", "Klingon"}) {
        Localizer l(Localizer::FromText(Table), language);
        EXPECT_EQ(l.Get("Title/SignIn"), "Sign In") << language;
        EXPECT_EQ(l.Get("Error/NoMoreMap"), "There are no more maps.") << language;
        EXPECT_EQ(l.ActiveColumn(), 0);
        EXPECT_FALSE(l.IsKorean());
    }
}

// Contains asks whether there is a text to show, not whether the key is in the table:
// "Error/Blank" is in it and still gives false. It suits keys that may not exist, since it leaves
// no log line.
TEST(Localize, UnknownKeysAreEmptyAndLoggedOnceAndContainsNeverLogs) {
    Localizer l(Localizer::FromText(Table), "Korean");
    LogCapture log;
    EXPECT_FALSE(l.Contains("Error/Cannot connect to the server"));
    EXPECT_FALSE(l.Contains("Error/Blank")) << "a key without any text";
    EXPECT_TRUE(l.Contains("Error/NoMoreMap")) << "English stands in";
    EXPECT_EQ(log.Count("unknown key"), 0u);

    EXPECT_EQ(l.Get("Error/Nope"), "");
    EXPECT_EQ(l.Get("Error/Nope"), "");
    EXPECT_EQ(l.Get("Title/Nope"), "");
    // The count is kept for each key, so a second unknown key is still logged after the first.
    EXPECT_EQ(log.Count("unknown key \"Error/Nope\""), 1u);
    EXPECT_EQ(log.Count("unknown key \"Title/Nope\""), 1u);
    EXPECT_EQ(l.Get("Error/Blank"), "");
}

// Reload makes the second Get build Korean again, and the counts of 1 show that this build does
// not repeat the report.
TEST(Localize, GapsOfALanguageAreLoggedOnceWhenItIsFirstBuilt) {
    LogCapture log;
    Localizer l(Localizer::FromText(Table), "Korean");
    l.Get("Title/SignIn");
    l.Reload();
    l.Get("Title/SignIn");
    EXPECT_EQ(log.Count("2 texts have no Korean text and are shown in English: Error/NoMoreMap, Button/Ok"), 1u);
    EXPECT_EQ(log.Count("1 keys have no text in Korean nor in English: Error/Blank"), 1u);
}

// Changing the language and reloading only rebuild from the table already held, so the source is
// asked once in the whole test.
TEST(Localize, TheTableIsReadOnceAndKept) {
    Counted c(Table);
    EXPECT_EQ(c.reads, 0) << "read on first use, not before";
    c.localizer.Get("Title/SignIn");
    c.localizer.Get("Button/Ok");
    c.localizer.SetCurrentLanguage("English");
    c.localizer.Reload();
    c.localizer.Get("Button/Ok");
    EXPECT_EQ(c.reads, 1);
}

// The sources cover a failed read, JSON that is cut off, JSON that is not an object, an empty text
// and a source with no function in it. All must end in the same state: no table, no active column
// and empty texts.
TEST(Localize, AnUnreadableTableGivesEmptyTextsAndIsLoggedOnce) {
    const std::vector<Localizer::Source> sources = {
        [] { return AssetResult<std::string>::Failure("Assets/Localize.json: no such file"); },
        Localizer::FromText("{\"languages\": [ {\"code\": \"en\""),
        Localizer::FromText("[]"),
        Localizer::FromText(""),
        Localizer::Source{},
    };
    for (const auto& source : sources) {
        LogCapture log;
        Localizer l(source, "Korean");
        EXPECT_EQ(l.Get("Title/SignIn"), "");
        EXPECT_EQ(l.Get("Title/SignIn"), "");
        EXPECT_FALSE(l.Contains("Title/SignIn"));
        EXPECT_FALSE(l.HasTable());
        EXPECT_EQ(l.ActiveColumn(), -1);
        EXPECT_EQ(log.Count("every text is empty"), 1u);
        // With no table every key would be unknown, so lookups log nothing beyond the one line
        // about the table.
        EXPECT_EQ(log.Count("unknown key"), 0u);
    }
}

TEST(Localize, APartlyDamagedTableKeepsWhatIsReadable) {
    LogCapture log;
    Localizer l(Localizer::FromText(R"({"languages": [{"code": "en", "name": "English"}],
        "terms": [{"key": "Button/Ok", "values": ["OK"]}, {"key": 3}, 17,
                  {"key": "Button/Yes", "values": [true]}]})"),
                "English");
    EXPECT_EQ(l.Get("Button/Ok"), "OK");
    EXPECT_EQ(l.Get("Button/Yes"), "");
    // The three are the key 3, the entry 17 and the value true. "Button/Yes" itself stays, with an
    // empty text.
    EXPECT_EQ(log.Count("3 damaged entries"), 1u);
}

TEST(Localize, ChangingTheLanguageRebuildsAndRaisesTheUpdate) {
    Localizer l(Localizer::FromText(Table), "English");
    int updates = 0;
    std::string seen;
    // The handler looks up a text while the update is being raised, so the rebuild must be visible
    // by then and the localizer must allow calls from inside a handler.
    const int id = l.OnUpdate().Add([&] {
        ++updates;
        seen = l.Get("Title/SignIn");
    });
    EXPECT_NE(id, 0);
    // The language from the constructor is not reported here; only SetCurrentLanguage fills it.
    EXPECT_EQ(l.CurrentLanguage(), "") << "absent until set";
    EXPECT_EQ(l.Get("Title/SignIn"), "Sign In");

    l.SetCurrentLanguage("Korean");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(seen, "로그인") << "the handler sees the new texts";
    EXPECT_EQ(l.CurrentLanguage(), "Korean");

    l.SetCurrentLanguage("Korean");
    EXPECT_EQ(updates, 1) << "the same name changes nothing";

    // Going from Korean to a language the table lacks changes the texts to English, so it counts
    // as an update.
    l.SetCurrentLanguage("Finnish");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(l.Get("Title/SignIn"), "Sign In");

    l.OnUpdate().Remove(id);
    l.SetCurrentLanguage("Korean");
    // The removed handler is not called, so the count stays at 2 although the texts do change.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(l.Get("Title/SignIn"), "로그인");
}

TEST(Localize, TheCallerCanNameTheSystemLanguage) {
    Localizer l(Localizer::FromText(Table), "English");
    int updates = 0;
    l.OnUpdate().Add([&] { ++updates; });
    EXPECT_EQ(l.Get("Title/SignIn"), "Sign In");

    // A locale is accepted and stored as the language name, so giving "Korean" afterwards is the
    // same value and raises nothing.
    l.SetSystemLanguage("ko_KR.UTF-8");
    EXPECT_EQ(l.SystemLanguage(), "Korean");
    EXPECT_TRUE(l.IsKorean());
    EXPECT_EQ(l.Get("Title/SignIn"), "로그인");
    EXPECT_EQ(updates, 1);

    l.SetSystemLanguage("Korean");
    EXPECT_EQ(updates, 1) << "no change";

    // A chosen current language outranks the system language.
    l.SetCurrentLanguage("English");
    EXPECT_EQ(updates, 2);
    // The system language is stored even while a current language hides it, but no update is
    // raised because the English texts stay in use.
    l.SetSystemLanguage("fi");
    EXPECT_EQ(l.SystemLanguage(), "Finnish");
    EXPECT_EQ(updates, 2) << "the texts did not change";
    EXPECT_EQ(l.Get("Title/SignIn"), "Sign In");
}

// The first handler removes the second during the same round, so the calls must be 1 and 3: the
// removal takes effect at once and does not make the round skip the third.
TEST(Localize, AHandlerRemovedDuringTheUpdateIsNotCalledAfterwards) {
    Localizer l(Localizer::FromText(Table), "English");
    std::vector<int> calls;
    // Captured by reference, because the id of the second handler is known only after the first
    // has been added.
    int second = 0;
    l.OnUpdate().Add([&] {
        calls.push_back(1);
        l.OnUpdate().Remove(second);
    });
    second = l.OnUpdate().Add([&] { calls.push_back(2); });
    l.OnUpdate().Add([&] { calls.push_back(3); });
    // Reload raises the update even though the language stays the same.
    l.Reload();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(l.OnUpdate().Count(), 2u);
}

// The new table has no Korean column, so the lookup that gave Korean before now gives its English
// text.
TEST(Localize, ANewSourceIsReadOnTheNextLookup) {
    Localizer l(Localizer::FromText(Table), "Korean");
    EXPECT_EQ(l.Get("Title/SignIn"), "로그인");
    int updates = 0;
    l.OnUpdate().Add([&] { ++updates; });
    l.SetSource(Localizer::FromText(R"({"languages": [{"code": "en", "name": "English"}],
        "terms": [{"key": "Title/SignIn", "values": ["Log In"]}]})"));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(l.Get("Title/SignIn"), "Log In");
}

// Japanese is the system language from the start but has no column, so English shows until
// TryAddLanguage and AddTerm supply one.
TEST(Localize, AuthoringWorksOnTheLoadedTable) {
    Localizer l(Localizer::FromText(Table), "Japanese");
    EXPECT_EQ(l.Get("Title/SignIn"), "Sign In");
    const int ja = l.TryAddLanguage("Japanese [ja]");
    EXPECT_EQ(ja, 2);
    ASSERT_TRUE(l.AddTerm(ja, "Title/SignIn", "ログイン"));
    // No reload is needed: an added term makes the next lookup build again, now from column 2.
    EXPECT_EQ(l.Get("Title/SignIn"), "ログイン");
    ASSERT_TRUE(l.AddTerm(0, "Title/SignOut", "Sign Out"));
    EXPECT_EQ(l.Get("Title/SignOut"), "Sign Out");
    // The table's four terms and the new "Title/SignOut", which has only an English text and so
    // appears through the fallback.
    EXPECT_EQ(l.GetTerms().size(), 5u);
    l.Clear();
    EXPECT_TRUE(l.GetTerms().empty());
    EXPECT_EQ(l.Get("Title/SignIn"), "");
}

// The damaged text gives no table, so the first language added gets column 0 of a new one, and
// lookups work from then on.
TEST(Localize, AuthoringWithoutATableStartsAnEmptyOne) {
    Localizer l(Localizer::FromText("damaged"), "English");
    const int en = l.TryAddLanguage("English");
    ASSERT_EQ(en, 0);
    ASSERT_TRUE(l.AddTerm(en, "Button/Ok", "OK"));
    EXPECT_EQ(l.Get("Button/Ok"), "OK");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Lookups from several threads while another changes the language: every
// answer is a whole text of one of the two languages.
TEST(Localize, LookupsFromSeveralThreadsSeeWholeTexts) {
    // Declared before the threads that use it, so it outlives them.
    Localizer l(Localizer::FromText(Table), "English");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::string text = l.Get("Title/SignIn");
                // The count is atomic because the four readers may raise it at the same time.
                if (text != "Sign In" && text != "로그인") ++wrong;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) l.SetCurrentLanguage(i % 2 == 0 ? "Korean" : "English");
    // The flag must be set before the joins, as the readers loop until they see it.
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace qv
