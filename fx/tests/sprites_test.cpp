#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/scene/scene_object.h"
#include "fx/sprites.h"

namespace qv {
namespace {

// An atlas that counts how often each name is asked of it.
class CountingAtlas : public ISpriteAtlas {
public:
    explicit CountingAtlas(std::map<std::string, int> sprites) : sprites_(std::move(sprites)) {}
    SpriteHandle GetSprite(std::string_view name) const override {
        ++asked_[std::string(name)];
        auto it = sprites_.find(std::string(name));
        return it == sprites_.end() ? SpriteHandle{} : SpriteHandle{&it->second};
    }
    int Asked(const std::string& name) const {
        auto it = asked_.find(name);
        return it == asked_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, int> sprites_;
    mutable std::map<std::string, int> asked_;
};

class SpritesTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteExtensions::Clear(); }
    void TearDown() override { SpriteExtensions::Clear(); }
};

TEST_F(SpritesTest, EachNameIsAskedOfItsAtlasOnceMissingOnesToo) {
    CountingAtlas atlas({{"Star", 1}, {"Ball", 2}});
    for (int i = 0; i < 3; ++i) {
        SpriteHandle star = SpriteExtensions::Get(atlas, "Star");
        ASSERT_TRUE(star);
        EXPECT_EQ(*star.As<int>(), 1);
        EXPECT_FALSE(SpriteExtensions::Get(atlas, "Nope"));
    }
    EXPECT_EQ(atlas.Asked("Star"), 1);
    EXPECT_EQ(atlas.Asked("Nope"), 1);
    EXPECT_EQ(atlas.Asked("Ball"), 0);

    // Each atlas has its own cache: a name cached for one is still asked of another.
    CountingAtlas other({{"Star", 9}});
    EXPECT_EQ(*SpriteExtensions::Get(other, "Star").As<int>(), 9);
    EXPECT_EQ(other.Asked("Star"), 1);

    SpriteExtensions::Forget(atlas);
    SpriteExtensions::Get(atlas, "Star");
    EXPECT_EQ(atlas.Asked("Star"), 2);
}

struct FakeRenderer {
    SpriteHandle sprite;
    void SetSprite(SpriteHandle s) { sprite = s; }
};

TEST_F(SpritesTest, LookupsGoToTheLiveInstancesAtlases) {
    CountingAtlas blocks({{"Star", 1}});
    CountingAtlas ui({{"Star", 2}, {"Button", 3}});
    EXPECT_FALSE(Sprites::Get("Star")) << "no live instance";

    Engine engine;
    SceneObject& object = engine.GetScene().CreateObject("Sprites");
    Sprites& sprites = object.AddComponent<Sprites>();
    EXPECT_EQ(Sprites::Instance(), &sprites);
    EXPECT_FALSE(Sprites::Get("Star")) << "no atlas yet";
    sprites.SetBlockAtlas(&blocks);
    sprites.SetUIAtlas(&ui);
    EXPECT_EQ(*Sprites::Get("Star").As<int>(), 1);
    EXPECT_EQ(*Sprites::GetUI("Star").As<int>(), 2);
    EXPECT_FALSE(Sprites::Get("Button")) << "interface art is not in the block atlas";

    FakeRenderer renderer;
    SpriteExtensions::Set(renderer, "Star");
    EXPECT_EQ(renderer.sprite, Sprites::Get("Star"));
    EXPECT_EQ(blocks.Asked("Star"), 1);

    engine.GetScene().DestroyImmediate(object);
    EXPECT_EQ(Sprites::Instance(), nullptr);
    EXPECT_FALSE(Sprites::Get("Star"));
}

}  // namespace
}  // namespace qv
