// Whole runs of the program through a window on SDL's dummy video driver.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/prefs.h"
#include "engine/render/window.h"
#include "fx/audio.h"
#include "game/game_app.h"
#include "game/tests/game_fixture.h"
#include "ui/localize/localize.h"

namespace qv::test {
namespace {

class GameRunTest : public ::testing::Test {
protected:
    // The override priority makes the dummy drivers win even over drivers named in the
    // environment, so the tests need neither a display nor a sound device.
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // One folder per test: ctest runs the tests of this suite at the same time.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(testing::TempDir()) / (std::string("quorvel_game_") + info->name());
        std::filesystem::create_directories(dir);
    }
    // The hints belong to the whole process, so they are put back for whatever test runs next.
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the text byte for byte. The stream is a temporary that closes at the end
    // of its statement, so the file is complete when the path is returned. Folders named in `name`
    // must already exist, since opening a file does not create them.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir;
};

// The map is 25 by 15 cells, the size CellCentre assumes, so the positions worked out below fall
// on the cells of the picture.
TEST_F(GameRunTest, ScreenshotRunWritesTheFrameAfterNFramesAndExits) {
    const auto map = Write("Shot.json", LevelText::Parse(R"(
legend r 101 #E53935
legend P 1
legend * 11
map
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
.........................
...P...............*.....
rrrrrrrrrrrrrrrrrrrrrrrrr
)")
                                                .Document());
    GameOptions o;
    o.mapPath = map;
    o.screenshot = dir / "shot.png";
    o.after = 5;
    o.keys = "1:+R";
    ASSERT_EQ(RunGame(o), 0);  // with sound, on the dummy audio device
    SDL_Surface* image = IMG_Load(o.screenshot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order r, g, b, a on every machine, which the indexing below
    // relies on whatever format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    // The floor's red across the bottom row of cells.
    for (int x : {0, 12, 24}) {
        // Row 0 is the bottom one. For x = 0 the centre is 640 - 12 × 45.6 = 92.8 across and 36 +
        // 14.5 × 45.6 = 697.2 down, read as pixel (92, 697).
        const Vec2 p = CellCentre(x, 0);
        // Rows are stepped by the pitch, not by the width times 4, because a surface may pad its
        // rows.
        const auto* px = static_cast<const uint8_t*>(rgba->pixels) + static_cast<int>(p.y) * rgba->pitch +
                         static_cast<int>(p.x) * 4;
        // Near compares red, green and blue; the alpha given here plays no part.
        EXPECT_TRUE(Near({px[0], px[1], px[2], px[3]}, {0xE5, 0x39, 0x35, 255}, 40)) << "cell " << x;
    }
    SDL_FreeSurface(rgba);
}

// Three ways for a map to fail: no such file, JSON that breaks off, and a well-formed document 46
// columns wide. Each ends with code 2 and leaves no picture, although one was asked for.
TEST_F(GameRunTest, UnreadableDocumentsExitWithTwo) {
    GameOptions o;
    o.screenshot = dir / "never.png";
    o.after = 1;
    o.mute = true;
    o.mapPath = dir / "missing.json";
    EXPECT_EQ(RunGame(o), 2);
    o.mapPath = Write("broken.json", "{\"width\": 25, \"height\":");
    EXPECT_EQ(RunGame(o), 2);
    std::string wide = "legend # 101\nmap\n" + std::string(46, '.') + "\n" + std::string(46, '#') + "\n";
    o.mapPath = Write("wide.json", LevelText::Parse(wide).Document());
    EXPECT_EQ(RunGame(o), 2);
    EXPECT_FALSE(std::filesystem::exists(o.screenshot));
}

// Three runs over one data folder, in an order that matters: the first creates the preferences
// file, the second reads an edited copy of it, and the third meets a broken one.
TEST_F(GameRunTest, ARunKeepsThePlayersPreferencesInTheDataFolder) {
    GameOptions o;
    o.mapPath = Write("Prefs.json", LevelText::Parse("legend # 101\nlegend P 1\nmap\n.P.\n###\n").Document());
    o.screenshot = dir / "shot.png";
    o.after = 2;
    o.mute = true;
    o.dataDir = dir / "data";
    const auto file = o.dataDir / "prefs.json";

    // First run: the first-run volumes are stored in the player's folder.
    Audio::Reset();
    ASSERT_EQ(RunGame(o), 0);
    // The fallback of -1 is not a volume the game would store, so a missing key cannot pass for a
    // stored default. The file is opened afresh each time, so the check reads what is on disk.
    EXPECT_EQ(Prefs(file).GetFloat("Music", -1.0f), Audio::DefaultMusicVolume);
    EXPECT_EQ(Prefs(file).GetFloat("Sound", -1.0f), Audio::DefaultSoundVolume);

    // A later run reads what the player chose and keeps it.
    {
        // The block ends the life of this object before the next run opens the same file.
        Prefs chosen(file);
        chosen.SetFloat("Music", 0.25f);
        chosen.SetInt("Effect", 0);
        ASSERT_TRUE(chosen.Save());
    }
    // The sound state is shared by the whole process. Resetting it makes the run take its volumes
    // from the file, as a newly started program would, and not from the run before.
    Audio::Reset();
    ASSERT_EQ(RunGame(o), 0);
    // 0.25 has an exact binary form, so it can be compared without a tolerance after its trip
    // through the file.
    EXPECT_EQ(Prefs(file).GetFloat("Music", -1.0f), 0.25f);
    EXPECT_EQ(Prefs(file).GetInt("Effect", 1), 0);

    // A broken file does not stop the game: it is kept aside and play starts
    // from the defaults.
    Write("data/prefs.json", R"({"Music": 1e400})");
    Audio::Reset();
    ASSERT_EQ(RunGame(o), 0);
    EXPECT_TRUE(std::filesystem::exists(o.dataDir / "prefs.json.bad"));
    EXPECT_EQ(Prefs(file).GetFloat("Music", -1.0f), Audio::DefaultMusicVolume);
    // The default preferences are shared by the whole process, so they are emptied before the next
    // test, as this test's folder is about to be deleted.
    Prefs::Default() = Prefs();
}

// A screenshot has the size asked for, whatever window was kept, and keeps
// none; the language asked for is the interface's.
TEST_F(GameRunTest, AScreenshotRunTakesTheLanguageAndLeavesTheKeptWindowAlone) {
    GameOptions o;
    o.mapPath = Write("Lang.json", LevelText::Parse("legend # 101\nlegend P 1\nmap\n.P.\n###\n").Document());
    o.screenshot = dir / "shot.png";
    o.after = 2;
    o.mute = true;
    o.language = "ko_KR.UTF-8";
    o.dataDir = dir / "data";
    {
        // A kept window of another size, and full screen, so that a run which used these values
        // would give a picture other than 1280 by 720.
        Prefs kept(o.dataDir / "prefs.json");
        kept.SetInt("WindowWidth", 900);
        kept.SetInt("WindowHeight", 500);
        kept.SetInt("Fullscreen", 1);
        ASSERT_TRUE(kept.Save());
    }
    // The language is process-wide too, so it is remembered here and put back after the check.
    const std::string before = Localize::SystemLanguage();
    Audio::Reset();
    ASSERT_EQ(RunGame(o), 0);
    EXPECT_EQ(Localize::SystemLanguage(), "Korean");
    Localize::SetSystemLanguage(before);
    SDL_Surface* image = IMG_Load(o.screenshot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    SDL_FreeSurface(image);
    const Prefs after(o.dataDir / "prefs.json");
    EXPECT_EQ(after.GetInt("WindowWidth"), 900);
    EXPECT_EQ(after.GetInt("Fullscreen"), 1);
    Prefs::Default() = Prefs();
}

// The folder named here is not created. The two settings are tried one at a time, the first being
// cleared before the second is set, so each is shown to stop the run by itself. The code is 1,
// where a bad map gives 2.
TEST_F(GameRunTest, AContentFolderThatIsNotOneStopsTheRunWithOne) {
    GameOptions o;
    o.screenshot = dir / "never.png";
    o.mute = true;
    o.assetsDir = dir / "empty";
    EXPECT_EQ(RunGame(o), 1);
    o.assetsDir.clear();
    o.generatedDir = dir / "empty";
    EXPECT_EQ(RunGame(o), 1);
    EXPECT_FALSE(std::filesystem::exists(o.screenshot));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(GameRunTest, ResizedWindowRefitsTheCamerasInTheNextFrame) {
    // The renderer draws to the window and the shell to the renderer, so they are created in this
    // order and destroyed in reverse.
    std::unique_ptr<Window> window = Window::Create();
    ASSERT_NE(window, nullptr);
    std::unique_ptr<Renderer> renderer = Renderer::ForWindow(*window);
    ASSERT_NE(renderer, nullptr);
    InputState input;
    PlayShell shell(*renderer, input, PlayShellOptions{});
    ASSERT_TRUE(shell.Ok()) << shell.Error();
    ASSERT_TRUE(shell.Load(DocumentOf("legend # 101\nlegend P 1\nmap\n.P.\n###\n")));
    // The order is that of a real frame: the input starts a new frame before events are added to
    // it, and the new window size arrives with those events, before the shell lays out and draws.
    auto frame = [&] {
        input.NewFrame();
        window->PumpEvents(input);
        shell.Frame(0.02);
        shell.Draw();
        renderer->Present();
    };
    frame();
    EXPECT_FLOAT_EQ(shell.MainView().OrthographicSize(), 7.5f);
    EXPECT_EQ(shell.MainView().TargetWidth(), 1280);

    SDL_SetWindowSize(window->Handle(), 960, 720);  // 4:3
    frame();
    EXPECT_EQ(renderer->Width(), 960);
    EXPECT_EQ(shell.MainView().TargetWidth(), 960);
    // The size is half the height of the view. At 4:3 a view 25 units wide is 25 × 3 / 4 = 18.75
    // high, half of which is 9.375. The 7.5 seen at 16:9 would show just 20 units across.
    EXPECT_NEAR(shell.MainView().OrthographicSize(), 9.375f, 1e-3f);
    EXPECT_NEAR(shell.UIView().OrthographicSize(), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace qv::test
