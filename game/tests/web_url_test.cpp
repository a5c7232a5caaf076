// Which addresses reach the browser, and that the platform asks no device to
// open anything else.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "game/game_platform.h"
#include "game/web_url.h"

namespace qv::test {
namespace {

// One row of the table. The name becomes the suffix of the generated test's name, so it must be
// unique within the table and hold only letters, digits or underscores.
struct UrlCase {
    const char* name;
    std::string url;
    bool accepted;
};

// googletest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.name; }

class WebUrl : public ::testing::TestWithParam<UrlCase> {};

// The address is added to the failure message because PrintTo shows only the name.
TEST_P(WebUrl, OnlyWebPagesAreAccepted) { EXPECT_EQ(IsWebUrl(GetParam().url), GetParam().accepted) << GetParam().url; }

INSTANTIATE_TEST_SUITE_P(
    OpenUrl, WebUrl,
    ::testing::Values(UrlCase{"Https", "https://example.org/privacy", true},
                      UrlCase{"Http", "http://example.org", true},
                      UrlCase{"SchemeInCapitals", "HTTPS://Example.org/a?b=c#d", true},
                      UrlCase{"PortAndUser", "https://user@example.org:8443/x", true},
                      UrlCase{"QueryWithShellCharacters", "https://example.org/?q=a;b&c=$(x)|`y`", true},
                      UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"JavaScript", "javascript:alert(1)", false},
                      UrlCase{"Mailto", "mailto:someone@example.org", false},
                      UrlCase{"Ftp", "ftp://example.org", false},
                      UrlCase{"NoScheme", "example.org", false},
                      UrlCase{"AnOption", "--help", false},
                      UrlCase{"Empty", "", false},
                      UrlCase{"NoHost", "https://", false},
                      UrlCase{"NoHostBeforePath", "https:///etc/passwd", false},
                      UrlCase{"OnlyAPort", "https://:80/", false},
                      UrlCase{"OnlyAUser", "https://user@/", false},
                      UrlCase{"SchemeOnlyLooksLikeIt", "httpsx://example.org", false},
                      UrlCase{"Space", "https://example.org/a b", false},
                      UrlCase{"Newline", "https://example.org/\nrm -rf ~", false},
                      UrlCase{"Nul", std::string("https://example.org/\0x", 22), false},
                      UrlCase{"Delete", "https://example.org/\x7F", false},
                      UrlCase{"LongestAllowed", "https://example.org/" + std::string(MaxUrlLength - 20, 'a'), true},
                      UrlCase{"TooLong", "https://example.org/" + std::string(MaxUrlLength - 19, 'a'), false}),
    [](const auto& param) { return std::string(param.param.name); });

// A device that records what it was asked to show.
class RecordingPlatform : public IGamePlatform {
public:
    // Hands out a reference, so renderer_ has to exist for as long as the platform does.
    Renderer& Target() override { return *renderer_; }
    IGameSound* Sound() override { return nullptr; }
    bool PumpEvents(InputState&) override { return true; }
    void ToggleFullscreen() override {}
    int RefreshRate() const override { return 0; }
    Rect SafeArea() const override { return {}; }
    double Now() const override { return 0.0; }
    void Wait(double) override {}

    // Holds copies, since the view given to ShowUrl need not outlive the call.
    std::vector<std::string> shown;

protected:
    // Reached through OpenUrl, which this class leaves as inherited; an entry in shown therefore
    // means the address passed the check there.
    bool ShowUrl(std::string_view url) override {
        shown.emplace_back(url);
        return true;
    }

private:
    // A tiny offscreen target is enough, as no test here draws.
    std::unique_ptr<Renderer> renderer_ = Renderer::Offscreen(4, 4);
};

// One address is accepted and two are refused, so shown must hold one entry and the log two
// refusals. The newline in the last address has to appear as '?' in the log, which keeps a refused
// address from starting a log line of its own.
TEST(OpenUrl, RefusedAddressesAreLoggedAndNeverReachTheDevice) {
    RecordingPlatform platform;
    LogCapture log;
    EXPECT_TRUE(platform.OpenUrl("https://example.org/help"));
    EXPECT_FALSE(platform.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform.OpenUrl("https://example.org/\nx"));
    EXPECT_EQ(platform.shown, (std::vector<std::string>{"https://example.org/help"}));
    EXPECT_EQ(log.Count("url: refused"), 2u);
    EXPECT_TRUE(log.Contains("url: refused 'file:///etc/passwd'"));
    EXPECT_TRUE(log.Contains("url: refused 'https://example.org/?x'")) << "control characters are not logged";
}

}  // namespace
}  // namespace qv::test
