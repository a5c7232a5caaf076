// The cached frame layer against plain drawing: the same scene drawn by two
// renderers, one through a SceneLayerCache, must give the same pixels in
// every frame while tiles change, move, go and come back, and the cache must
// actually keep the still part of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/scene_layer_cache.h"
#include "engine/render/tests/render_fixture.h"
#include "engine/sprite/image_renderer.h"
#include "engine/sprite/pixel_image.h"
#include "engine/sprite/text_renderer.h"

namespace qv {
namespace {

using namespace qv::test;

// A backdrop of screen calls: a clear, a tinted band and an outline.
void Backdrop(Renderer& r) {
    r.Clear({0.1f, 0.1f, 0.2f, 1.0f});
    r.FillScreenRect({0.0f, 120.0f, 256.0f, 40.0f}, {0.3f, 0.2f, 0.1f, 0.6f});
    r.DrawScreenRect({4.0f, 4.0f, 100.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
}

class SceneLayerCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        plain = Renderer::Offscreen(ShotWidth, ShotHeight);
        cached = Renderer::Offscreen(ShotWidth, ShotHeight);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(cached, nullptr);
        for (Renderer* r : {plain.get(), cached.get()}) {
            ASSERT_TRUE(r->SetAtlasImage(art.atlas, art.image.Surface()));
            r->SetSmoothScaling(true);
        }
    }

    // One frame through both; false (with the first differing pixel) when they differ.
    ::testing::AssertionResult Frame(const std::function<void(Renderer&)>& backdrop = Backdrop) {
        backdrop(*plain);
        plain->DrawScene(scene, camera);
        cached->DrawScene(scene, camera, cache, [&] { backdrop(*cached); });
        ++frames;
        const std::vector<Rgba8> a = plain->Pixels();
        const std::vector<Rgba8> b = cached->Pixels();
        if (a.empty() || a.size() != b.size()) return ::testing::AssertionFailure() << "no pixels";
        for (size_t i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) {
                return ::testing::AssertionFailure()
                       << "frame " << frames << ": pixel (" << i % ShotWidth << ", " << i / ShotWidth << ") is ("
                       << int{b[i].r} << "," << int{b[i].g} << "," << int{b[i].b} << ") cached, (" << int{a[i].r}
                       << "," << int{a[i].g} << "," << int{a[i].b} << ") drawn";
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ::testing::AssertionResult r = Frame();
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }

    TestAtlas art;
    std::unique_ptr<Renderer> plain;
    std::unique_ptr<Renderer> cached;
    Scene scene;
    Camera camera = CellCamera();
    SceneLayerCache cache;
    int frames = 0;
};

// A field of framed, half-transparent and turned tiles in two orders, with a
// label and a painted image among them.
struct Field {
    std::vector<SpriteRenderer*> tiles;
    SpriteRenderer* turned = nullptr;
    TextRenderer* label = nullptr;
    PixelImage image{4, 4, {0.2f, 0.9f, 0.4f, 1.0f}};
    ImageRenderer* painted = nullptr;

    Field(Scene& scene, const TestAtlas& art) {
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 6; y += 2) {
                SpriteRenderer& r = AddSprite(scene, art["Framed"], {static_cast<float>(x), static_cast<float>(y)},
                                              {1.0f, 0.9f - 0.1f * static_cast<float>(y), 0.8f, 1.0f}, (x + y) % 2);
                r.SetDrawMode(SpriteDrawMode::Sliced);
                tiles.push_back(&r);
            }
        }
        // Half-transparent tops over the bottom row (order 2).
        for (int x = 0; x < 8; x += 2) {
            tiles.push_back(&AddSprite(scene, art["Quadrants"], {static_cast<float>(x), 0.3f},
                                       {1.0f, 1.0f, 1.0f, 0.5f}, 2, {1.0f, 0.5f}));
        }
        turned = &AddSprite(scene, art["Halves"], {3.0f, 3.0f}, Color::White(), 1);
        turned->Object().SetRotation(30.0f);
        SceneObject& text = scene.CreateObject("Label");
        text.SetPosition(Vec2{5.0f, 3.0f});
        label = &text.AddComponent<TextRenderer>("42");
        label->SetSize(0.6f);
        label->SetOrder(2);
        SceneObject& img = scene.CreateObject("Painted");
        img.SetPosition(Vec2{1.0f, 3.0f});
        painted = &img.AddComponent<ImageRenderer>(&image);
        painted->SetOrder(1);
    }
};

TEST_F(SceneLayerCacheTest, StillTilesAreKeptAndEveryChangeShowsAtOnce) {
    Field field(scene, art);
    // The mover: order 0, so tiles of order 1 and 2 that it passes under
    // must stay over it.
    SpriteRenderer& mover = AddSprite(scene, art["White"], {0.0f, 1.0f}, {1.0f, 0.2f, 0.2f, 0.8f}, 0);

    // Until the tiles have held still, everything is drawn live.
    ASSERT_TRUE(Frames(2));
    EXPECT_EQ(cache.GetStats().stillItems, 0u);
    // The mover crosses the field and climbs through the tile rows, half a
    // cell and a third of a pixel per frame.
    for (int i = 0; i < 40; ++i) {
        mover.Object().SetPosition(Vec2{0.5f * static_cast<float>(i % 16), 1.0f + 0.01f * static_cast<float>(i)});
        ASSERT_TRUE(Frame());
    }
    // Most of the field stays in the layer while the mover crosses it.
    EXPECT_GT(cache.GetStats().stillItems, 20u);
    EXPECT_GE(cache.GetStats().liveItems, 1u);
    ASSERT_TRUE(Frames(static_cast<int>(SceneLayerCache::StillFrames) + 2));

    // Each change of a kept tile, one at a time: the layer is redrawn at
    // once. A tile that comes back is drawn live until it holds still.
    struct Change {
        const char* what;
        std::function<void()> make;
        uint64_t redraws;
    };
    const Change changes[] = {
        {"colour", [&] { field.tiles[3]->SetColor({0.1f, 0.9f, 0.1f, 1.0f}); }, 1},
        {"alpha", [&] { field.tiles[5]->SetAlpha(0.25f); }, 1},
        {"sprite", [&] { field.tiles[7]->SetSprite(art["Halves"]); }, 1},
        {"flip", [&] { field.tiles[25]->SetFlipY(true); }, 1},
        {"deactivated", [&] { field.tiles[9]->Object().SetActive(false); }, 1},
        {"disabled", [&] { field.tiles[1]->SetEnabled(false); }, 1},
        {"moved", [&] { field.tiles[11]->Object().SetPosition(Vec2{6.0f, 5.0f}); }, 1},
        {"order", [&] { field.tiles[12]->SetOrder(-1); }, 1},
        {"label", [&] { field.label->SetText("43"); }, 1},
        {"painted", [&] { field.image.SetPixel(1, 1, {1.0f, 0.0f, 1.0f, 1.0f}); }, 1},
        {"turned", [&] { field.turned->Object().SetRotation(45.0f); }, 1},
        {"clipped", [&] {
             const Vec3 p = field.tiles[14]->Object().Position();
             field.tiles[14]->SetClip({Rect{p.x - 0.5f, p.y - 0.5f, 0.5f, 1.0f}, ClipSpace::World});
         }, 1},
        {"clip moved", [&] { field.tiles[14]->SetClip({Rect{0.0f, 0.0f, 40.0f, 40.0f}, ClipSpace::Screen}); }, 1},
        {"label clipped", [&] { field.label->SetClip({Rect{0.0f, 0.0f, 170.0f, 192.0f}, ClipSpace::Screen}); }, 1},
        {"back", [&] { field.tiles[9]->Object().SetActive(true); }, 0},
        {"re-enabled", [&] { field.tiles[1]->SetEnabled(true); }, 0},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        const uint64_t redraws = cache.GetStats().redraws;
        ASSERT_TRUE(Frame());
        EXPECT_EQ(cache.GetStats().redraws, redraws + c.redraws);
        // Once the change holds still, the tile rejoins the layer.
        ASSERT_TRUE(Frames(static_cast<int>(SceneLayerCache::StillFrames) + 2));
    }
    EXPECT_GT(cache.GetStats().stillItems, 20u);
    // An atlas image set again may hold other pixels.
    const uint64_t redraws = cache.GetStats().redraws;
    ASSERT_TRUE(cached->SetAtlasImage(art.atlas, art.image.Surface()));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(cache.GetStats().redraws, redraws + 1);
}

TEST_F(SceneLayerCacheTest, AnAnimatedTileGoesLiveAndAScrollingCameraDrawsDirectly) {
    Field field(scene, art);
    ASSERT_TRUE(Frames(static_cast<int>(SceneLayerCache::StillFrames) + 2));
    // A tile whose colour changes every frame costs one redraw, then is drawn live.
    uint64_t redraws = cache.GetStats().redraws;
    for (int i = 0; i < 30; ++i) {
        field.tiles[4]->SetAlpha(0.5f + 0.01f * static_cast<float>(i));
        ASSERT_TRUE(Frame());
    }
    EXPECT_LE(cache.GetStats().redraws, redraws + 2);
    EXPECT_GE(cache.GetStats().liveItems, 1u);

    // A camera moving every frame: the frames are drawn directly, not
    // redrawn into the layer each time; once it stops the layer comes back.
    redraws = cache.GetStats().redraws;
    const uint64_t direct = cache.GetStats().direct;
    for (int i = 0; i < 20; ++i) {
        camera.SetPosition({3.5f + 0.05f * static_cast<float>(i), 2.5f - 0.03f * static_cast<float>(i)});
        ASSERT_TRUE(Frame());
    }
    EXPECT_LE(cache.GetStats().redraws, redraws + 1);
    EXPECT_GE(cache.GetStats().direct, direct + 18);
    const uint64_t hits = cache.GetStats().hits;
    ASSERT_TRUE(Frames(4));
    EXPECT_GE(cache.GetStats().hits, hits + 2);

    // A zoom and a partial viewport (clipped drawing) are new backs too.
    camera.SetOrthographicSize(2.0f);
    ASSERT_TRUE(Frames(3));
    camera.SetViewport({0.25f, 0.1f, 0.5f, 0.8f});
    ASSERT_TRUE(Frames(3));
    EXPECT_GE(cache.GetStats().hits, hits + 5);
}

TEST_F(SceneLayerCacheTest, BackdropsAreComparedByTheirCallsAndOneDrawingComponentsIsDrawnDirectly) {
    Field field(scene, art);
    ASSERT_TRUE(Frames(static_cast<int>(SceneLayerCache::StillFrames) + 2));
    // Another band colour: the backdrop's calls differ, the layer is redrawn.
    float shade = 0.6f;
    auto banded = [&](Renderer& r) {
        r.Clear({0.1f, 0.1f, 0.2f, 1.0f});
        r.FillScreenRect({0.0f, 120.0f, 256.0f, 40.0f}, {0.3f, 0.2f, 0.1f, shade});
        r.DrawSpriteScreen(*art["Framed"], {10.0f, 10.0f, 40.0f, 30.0f}, Color::White(), SpriteDrawMode::Sliced);
        r.DrawTextScreen("back", FontChoice::Latin, 14, {200.0f, 20.0f}, Color::White());
    };
    ASSERT_TRUE(Frames(2));
    ASSERT_TRUE(Frame(banded));
    ASSERT_TRUE(Frame(banded));
    const uint64_t redraws = cache.GetStats().redraws;
    shade = 0.3f;
    ASSERT_TRUE(Frame(banded));
    EXPECT_EQ(cache.GetStats().redraws, redraws + 1);

    // A backdrop that draws a scene component cannot be kept as calls (an
    // inactive object, so that only the backdrop draws it).
    SceneObject& extra = scene.CreateObject("Backdrop sprite");
    extra.SetPosition(Vec2{4.0f, 4.0f});
    auto& sprite = extra.AddComponent<SpriteRenderer>(art["White"]);
    extra.SetActive(false);
    const uint64_t direct = cache.GetStats().direct;
    ASSERT_TRUE(Frame([&](Renderer& r) {
        banded(r);
        r.DrawSprite(sprite, camera);
    }));
    EXPECT_EQ(cache.GetStats().direct, direct + 1);
}

}  // namespace
}  // namespace qv
