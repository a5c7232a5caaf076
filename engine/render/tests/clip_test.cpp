// Clip rectangles on sprites and labels: drawn only inside them, world
// rectangles through the camera, and inside the scene's own clip too.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/render/tests/render_fixture.h"
#include "engine/sprite/text_renderer.h"

namespace qv {
namespace {

using namespace qv::test;

std::string Str(Rgba8 c) {
    std::ostringstream out;
    out << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ',' << int{c.a} << ')';
    return out.str();
}

#define EXPECT_PIXEL(renderer, x, y, colour) \
    EXPECT_EQ(Str((renderer).ReadPixel((x), (y))), Str(colour)) << "at " << (x) << "," << (y)

class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::Offscreen(ShotWidth, ShotHeight);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->SetAtlasImage(art.atlas, art.image.Surface()));
        renderer->Clear(Color::Black());
    }

    TestAtlas art;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    Camera camera = CellCamera();
};

TEST_F(ClipTest, AWorldClipCutsASpriteThroughTheCamera) {
    // Three cells wide (cells 1..3 of row 2), clipped to the middle cell.
    SpriteRenderer& s = AddSprite(scene, art["White"], {2, 2}, {1, 0, 0, 1}, 0, {3, 1});
    s.SetClip({Rect{1.5f, 1.5f, 1.0f, 1.0f}, ClipSpace::World});
    // An unclipped one after it still draws everywhere.
    AddSprite(scene, art["White"], {5, 2}, {0, 0, 1, 1});
    renderer->DrawScene(scene, camera);

    EXPECT_PIXEL(*renderer, CellX(1), CellY(2), Black);
    EXPECT_PIXEL(*renderer, CellX(2), CellY(2), Red);
    EXPECT_PIXEL(*renderer, CellX(3), CellY(2), Black);
    // The clip's edges are the cell's pixel edges.
    EXPECT_PIXEL(*renderer, 64, CellY(2), Red);
    EXPECT_PIXEL(*renderer, 95, CellY(2), Red);
    EXPECT_PIXEL(*renderer, 63, CellY(2), Black);
    EXPECT_PIXEL(*renderer, 96, CellY(2), Black);
    EXPECT_PIXEL(*renderer, CellX(5), CellY(2), Blue);
    // The clip was put back: nothing outside the scene is clipped afterwards.
    renderer->FillScreenRect({0, 0, 8, 8}, {0, 1, 0, 1});
    EXPECT_PIXEL(*renderer, 2, 2, Green);
}

TEST_F(ClipTest, ScreenClipsMeetTheViewportClipAndAnEmptyOneDrawsNothing) {
    // The camera draws only into the left half of the target.
    camera.SetViewport({0.0f, 0.0f, 0.5f, 1.0f});
    const Vec2 centre = camera.ScreenToWorld({128.0f, 96.0f});
    SpriteRenderer& wide = AddSprite(scene, art["White"], centre, {0, 1, 0, 1}, 0, {20, 20});
    // Reaching far past the viewport on the right: the viewport still wins.
    wide.SetClip({Rect{100.0f, 80.0f, 200.0f, 20.0f}, ClipSpace::Screen});
    SpriteRenderer& none = AddSprite(scene, art["White"], centre, {1, 0, 0, 1}, 1, {20, 20});
    none.SetClip({Rect{10.0f, 10.0f, 0.0f, 5.0f}, ClipSpace::Screen});
    renderer->DrawScene(scene, camera);

    EXPECT_PIXEL(*renderer, 110, 90, Green);
    EXPECT_PIXEL(*renderer, 127, 90, Green);
    EXPECT_PIXEL(*renderer, 129, 90, Black);
    EXPECT_PIXEL(*renderer, 110, 79, Black);
    EXPECT_PIXEL(*renderer, 110, 100, Black);
    EXPECT_PIXEL(*renderer, 12, 12, Black);
    const Renderer::SceneItem item{0, 0, &none, nullptr, nullptr};
    EXPECT_EQ(renderer->Bounds(item, camera).width, 0.0f);
}

TEST_F(ClipTest, ALabelIsClippedLikeASprite) {
    SceneObject& o = scene.CreateObject("Label");
    o.SetPosition(Vec2{3.5f, 2.5f});
    auto& t = o.AddComponent<TextRenderer>("WWWWWWWW");
    t.SetSize(1.0f);
    renderer->DrawScene(scene, camera);
    const Rect whole = renderer->Bounds({0, 0, nullptr, &t, nullptr}, camera);
    ASSERT_GT(whole.width, 40.0f);

    renderer->Clear(Color::Black());
    t.SetClip({Rect{whole.x, whole.y, whole.width * 0.5f, whole.height}, ClipSpace::Screen});
    renderer->DrawScene(scene, camera);
    int litLeft = 0;
    int litRight = 0;
    for (int y = static_cast<int>(whole.y); y < static_cast<int>(whole.Max().y); ++y) {
        for (int x = static_cast<int>(whole.x); x < static_cast<int>(whole.Max().x); ++x) {
            const bool lit = renderer->ReadPixel(x, y).r > 0;
            (x < static_cast<int>(whole.Center().x) ? litLeft : litRight) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(litLeft, 0);
    EXPECT_EQ(litRight, 0);
    EXPECT_LE(renderer->Bounds({0, 0, nullptr, &t, nullptr}, camera).width, whole.width * 0.5f + 1.0f);
}

}  // namespace
}  // namespace qv
