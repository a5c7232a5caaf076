/*
 * Checks the sprite lookup cache and the scene component that supplies the atlases for it.
 * CountingAtlas records how often it is asked, which tells a cached answer from a fresh one. The
 * cache is static and outlasts a test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_atlas.h"
#include "engine/sprite/sprite_renderer.h"
#include "fx/sprites.h"

namespace qv {
namespace {

// An atlas that counts how often each name is asked of it.
class CountingAtlas : public ISpriteAtlas {
public:
    explicit CountingAtlas(std::initializer_list<std::string> names) {
        for (const std::string& n : names) sprites_[n].name = n;
    }
    // Counts before looking, so that names it does not have are counted as well.
    const Sprite* GetSprite(std::string_view name) const override {
        ++asked_[std::string(name)];
        auto it = sprites_.find(std::string(name));
        return it == sprites_.end() ? nullptr : &it->second;
    }
    // Reads the map directly, so a test can compare pointers without disturbing the counts. The
    // name must be one given to the constructor.
    const Sprite* Own(const std::string& name) const { return &sprites_.at(name); }
    int Asked(const std::string& name) const {
        auto it = asked_.find(name);
        return it == asked_.end() ? 0 : it->second;
    }

private:
    // Map nodes do not move, so the pointers handed out stay valid as long as the atlas lives.
    std::map<std::string, Sprite> sprites_;
    mutable std::map<std::string, int> asked_;
};

class SpritesTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteExtensions::Clear(); }
    // The atlases are locals of the tests. An entry left behind would point at a dead atlas, and a
    // later one might get the same address.
    void TearDown() override { SpriteExtensions::Clear(); }
};

TEST_F(SpritesTest, EachNameIsAskedOfItsAtlasOnceMissingOnesToo) {
    CountingAtlas atlas{"Star", "Ball"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SpriteExtensions::Get(atlas, "Star"), atlas.Own("Star"));
        EXPECT_EQ(SpriteExtensions::Get(atlas, "Nope"), nullptr);
    }
    // Three lookups reach the atlas once; the null answer for Nope is remembered just like a hit.
    EXPECT_EQ(atlas.Asked("Star"), 1);
    EXPECT_EQ(atlas.Asked("Nope"), 1);
    EXPECT_EQ(atlas.Asked("Ball"), 0);

    // Each atlas has its own cache: a name cached for one is still asked of another.
    CountingAtlas other{"Star"};
    EXPECT_EQ(SpriteExtensions::Get(other, "Star"), other.Own("Star"));
    EXPECT_EQ(other.Asked("Star"), 1);

    // Forgetting drops the atlas's cached names, so the next lookup asks again and the count goes
    // to 2.
    SpriteExtensions::Forget(atlas);
    SpriteExtensions::Get(atlas, "Star");
    EXPECT_EQ(atlas.Asked("Star"), 2);
}

TEST_F(SpritesTest, LookupsGoToTheLiveInstancesAtlases) {
    // The atlases are declared before the engine and so outlive the component that is given
    // pointers to them.
    SpriteAtlas blockAtlas("Block", "Block.png", 64.0f);
    Sprite star;
    star.name = "Star";
    star.rect = {0, 0, 64, 64};
    const Sprite* blockStar = blockAtlas.Add(star);
    ASSERT_NE(blockStar, nullptr);
    AtlasSprites blocks(blockAtlas);
    // Both atlases have a Star, so a lookup sent to the wrong one returns a different pointer.
    CountingAtlas ui{"Star", "Button"};
    EXPECT_EQ(Sprites::Get("Star"), nullptr) << "no live instance";

    Engine engine;
    SceneObject& object = engine.GetScene().CreateObject("Sprites");
    Sprites& sprites = object.AddComponent<Sprites>();
    EXPECT_EQ(Sprites::Instance(), &sprites);
    // This null must not be remembered: the same name is found below as soon as an atlas is set.
    EXPECT_EQ(Sprites::Get("Star"), nullptr) << "no atlas yet";
    sprites.SetBlockAtlas(&blocks);
    sprites.SetUIAtlas(&ui);
    EXPECT_EQ(Sprites::Get("Star"), blockStar);
    EXPECT_EQ(Sprites::GetUI("Star"), ui.Own("Star"));
    EXPECT_EQ(Sprites::Get("Button"), nullptr) << "interface art is not in the block atlas";

    SpriteRenderer& renderer = engine.GetScene().CreateObject("Tile").AddComponent<SpriteRenderer>();
    SpriteExtensions::Set(renderer, "Star");
    EXPECT_EQ(renderer.GetSprite(), blockStar);
    EXPECT_EQ(renderer.SpriteName(), "Star");

    // Destroying the object also withdraws the live instance, so lookups give null again although
    // the atlases still exist.
    engine.GetScene().DestroyImmediate(object);
    EXPECT_EQ(Sprites::Instance(), nullptr);
    EXPECT_EQ(Sprites::Get("Star"), nullptr);
}

}  // namespace
}  // namespace qv
