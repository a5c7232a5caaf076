/*
 * Runs UILocalize labels in a real scene against a small table held in memory. A fake text element
 * records each text it receives, so the tests can check what was shown last and also whether
 * anything was sent at all. Changes come from three sides: the label's key, the localizer's
 * language, and the object being switched on, copied or destroyed. The fixture gives each test its
 * own localizer and scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "ui/localize/localize.h"
#include "ui/localize/localized_text.h"
#include "ui/localize/ui_localize.h"

namespace qv {
namespace {

// "Plain" has no category, which exercises a key without a slash.
constexpr const char* Table = R"({
  "languages": [ {"code": "en", "name": "English"}, {"code": "ko", "name": "Korean"} ],
  "terms": [
    {"key": "Title/SignIn", "values": ["Sign In", "로그인"]},
    {"key": "Error/NoMoreMap", "values": ["There are no more maps.", "더 이상 맵이 없습니다."]},
    {"key": "Plain", "values": ["Plain text", "그냥 글"]}
  ]
})";

// A text element that remembers what it was given.
class FakeLabel : public Cloneable<FakeLabel>, public ILocalizedText {
public:
    void SetText(std::string text) override { texts.push_back(std::move(text)); }
    // "(none)" separates a label that was never set from one that was set to the empty text.
    std::string Last() const { return texts.empty() ? "(none)" : texts.back(); }
    std::vector<std::string> texts;
};

struct UILocalizeTest : ::testing::Test {
    // Declared before the scene, so it is destroyed after it. Labels unsubscribe from the
    // localizer when they go, and it must still exist then.
    Localizer localizer{Localizer::FromText(Table), "English"};
    Scene scene;

    // An object with a label and a localized key, as a layout makes them.
    std::pair<FakeLabel*, UILocalize*> MakeLabel(std::string category, std::string key) {
        SceneObject& o = scene.CreateObject("Label");
        // The text element goes on first, so that UILocalize can find it among the object's
        // components when it is created.
        auto& label = o.AddComponent<FakeLabel>();
        auto& localize = o.AddComponent<UILocalize>(localizer, std::move(category), std::move(key));
        return {&label, &localize};
    }
};

TEST_F(UILocalizeTest, ALabelShowsTheTextOfItsCategoryAndKey) {
    auto [label, localize] = MakeLabel("Title", "SignIn");
    EXPECT_EQ(localize->Text(), label) << "found on its own object";
    EXPECT_EQ(label->Last(), "Sign In");
    localize->SetKEY("Error/NoMoreMap");
    EXPECT_EQ(localize->Category(), "Error");
    EXPECT_EQ(localize->Key(), "NoMoreMap");
    EXPECT_EQ(label->Last(), "There are no more maps.");
}

TEST_F(UILocalizeTest, TheFullKeyJoinsCategoryAndKey) {
    struct Case {
        const char* category;
        const char* key;
        const char* full;
    };
    const Case cases[] = {{"Title", "SignIn", "Title/SignIn"}, {"", "Plain", "Plain"}, {"Title", "", ""}, {"", "", ""}};
    for (const Case& c : cases) {
        // This label belongs to no object. Refresh returns early in that case, so keys can be
        // tested without a scene.
        UILocalize localize(localizer, c.category, c.key);
        EXPECT_EQ(localize.KEY(), c.full) << c.category << "|" << c.key;
    }
}

TEST_F(UILocalizeTest, SettingTheFullKeySplitsAtTheSlash) {
    struct Case {
        const char* value;
        const char* category;
        const char* key;
    };
    // For "a/b/c" the first slash is at 1: the category is "a", the rest is "b/c", and the key
    // ends at the next slash, giving "b". For "/SignIn" the slash is at 0, so the category becomes
    // empty and does not stay "Title".
    const Case cases[] = {
        {"Error/NoMoreMap", "Error", "NoMoreMap"},
        {"NoMoreMap", "Title", "NoMoreMap"},  // the category stays
        {"/SignIn", "", "SignIn"},
        {"Error/", "Error", ""},
        {"a/b/c", "a", "b"},                  // the first two parts
        {"", "Title", ""},
    };
    for (const Case& c : cases) {
        UILocalize localize(localizer, "Title", "SignIn");
        localize.SetKEY(c.value);
        EXPECT_EQ(localize.Category(), c.category) << c.value;
        EXPECT_EQ(localize.Key(), c.key) << c.value;
    }
}

TEST_F(UILocalizeTest, LabelsFollowTheLanguage) {
    auto [label, localize] = MakeLabel("Title", "SignIn");
    auto [plainLabel, plain] = MakeLabel("", "Plain");
    EXPECT_EQ(plainLabel->Last(), "Plain text");
    localizer.SetCurrentLanguage("Korean");
    EXPECT_EQ(label->Last(), "로그인");
    EXPECT_EQ(plainLabel->Last(), "그냥 글");
    // Has no effect on the label yet, because Korean was chosen explicitly. It counts only once
    // the choice is cleared on the next line.
    localizer.SetSystemLanguage("fi");  // the chosen language still decides
    localizer.SetCurrentLanguage("");   // back to the system language: Finnish, shown in English
    EXPECT_EQ(label->Last(), "Sign In");
}

TEST_F(UILocalizeTest, AHiddenLabelCatchesUpWhenItIsShown) {
    auto [label, localize] = MakeLabel("Title", "SignIn");
    localize->Object().SetActive(false);
    // Counts the texts instead of comparing the last one, so that setting the same text again
    // would be noticed too.
    const size_t before = label->texts.size();
    localizer.SetCurrentLanguage("Korean");
    // The new key is stored although nothing is shown. Switching the object on then refreshes once
    // with both the new key and the new language.
    localize->SetKEY("Error/NoMoreMap");
    EXPECT_EQ(label->texts.size(), before) << "nothing is set while hidden";
    localize->Object().SetActive(true);
    EXPECT_EQ(label->Last(), "더 이상 맵이 없습니다.");
}

TEST_F(UILocalizeTest, AnUnknownKeyShowsTheEmptyText) {
    auto [label, localize] = MakeLabel("Title", "NoSuchKey");
    // The empty text, not "(none)": the label was set, so an old text would not stay on screen.
    EXPECT_EQ(label->Last(), "");
}

TEST_F(UILocalizeTest, WithoutATextElementNothingIsSet) {
    SceneObject& o = scene.CreateObject("Bare");
    auto& localize = o.AddComponent<UILocalize>(localizer, "Title", "SignIn");
    EXPECT_EQ(localize.Text(), nullptr);
    localizer.SetCurrentLanguage("Korean");  // must not touch anything
    FakeLabel& late = o.AddComponent<FakeLabel>();
    // The element was added after the label had looked for one, so it must be handed over. SetText
    // also refreshes at once, in the language chosen meanwhile.
    localize.SetText(&late);
    EXPECT_EQ(late.Last(), "로그인");
}

TEST_F(UILocalizeTest, ACopyFillsItsOwnLabelAndLeavingUnsubscribes) {
    // The prototype stays outside the scene, so its label is not created there: it has no
    // subscription and its FakeLabel receives no text.
    auto prototype = std::make_unique<SceneObject>("Prototype");
    prototype->AddComponent<FakeLabel>();
    prototype->AddComponent<UILocalize>(localizer, "Title", "SignIn");

    SceneObject& first = scene.Instantiate(*prototype);
    SceneObject& second = scene.Instantiate(*prototype);
    EXPECT_EQ(localizer.OnUpdate().Count(), 2u) << "the template itself does not subscribe";
    auto* firstLabel = first.GetComponent<FakeLabel>();
    auto* secondLabel = second.GetComponent<FakeLabel>();
    EXPECT_EQ(first.GetComponent<UILocalize>()->Text(), firstLabel);
    EXPECT_EQ(second.GetComponent<UILocalize>()->Text(), secondLabel);

    // Only the second copy gets a new key, which shows that copies share the localizer but not
    // their category and key.
    second.GetComponent<UILocalize>()->SetKEY("Error/NoMoreMap");
    localizer.SetCurrentLanguage("Korean");
    EXPECT_EQ(firstLabel->Last(), "로그인");
    EXPECT_EQ(secondLabel->Last(), "더 이상 맵이 없습니다.");
    EXPECT_TRUE(prototype->GetComponent<FakeLabel>()->texts.empty());

    // Destroying the object must remove its subscription, or the next language change would call
    // into a freed label.
    scene.DestroyImmediate(second);
    EXPECT_EQ(localizer.OnUpdate().Count(), 1u);
    localizer.SetCurrentLanguage("English");  // must not reach the freed label
    EXPECT_EQ(firstLabel->Last(), "Sign In");
}

}  // namespace
}  // namespace qv
