#include <gtest/gtest.h>

#include "core/objects.h"
#include "mapdata/loading/level_loader.h"
#include "mapdata/tiled.h"
#include "mapdata/tiled_utility.h"
#include "play/play_session.h"

namespace qv::test {
namespace {

// A value the property accepts other than its default, so that writing it
// back shows it was kept.
double SetValue(const PropertyData& p) {
    if (!p.Values.empty()) return p.Values.back();
    if (p.Max > p.Default) return p.Type == PropertyType::Float ? p.Default + 0.25 : p.Default + 1.0;
    return p.Min;
}

// Every catalogue id, turned right and coloured red, with every public
// property set, goes through the play loader and the map writer: the written
// document holds the same cells, except what the format says changes (the
// placeholder is written as the ball, only plain blocks and spikes keep a
// colour word).
TEST(DocumentRoundTrip, EveryCatalogueIdThroughLoaderAndWriter) {
    PlaySession session(QUORVEL_ASSETS_DIR);
    ASSERT_TRUE(session.Ok()) << session.Error();
    const auto& items = Objects::Items(session.Context());
    const int width = 45;
    const int height = static_cast<int>(items.size()) / width + 1;
    MapGrid grid(width, std::vector<std::optional<MapCell>>(static_cast<size_t>(height)));
    bool ballPlaced = false;
    size_t n = 0;
    for (const ObjectsData& d : items) {
        if (d.Id == TileID::Player || d.Id == TileID::PlayerDummy) {
            if (ballPlaced) continue;  // one ball per map
            ballPlaced = true;
        }
        MapCell cell{static_cast<uint32_t>(d.Id), ColorTable::Red, Vec2i::Right(), {}};
        for (const PropertyData& p : d.Properties) {
            if (p.Public && p.Property != Property::Direction) {
                cell.properties.push_back({static_cast<uint8_t>(p.Property), SetValue(p)});
            }
        }
        grid[n % width][n / width] = cell;
        ++n;
    }
    const Tiled in = Tiled::Read(TiledUtility::MapToData(grid, nullptr));
    session.Load(in);
    const Tiled out = Tiled::Read(WriteGameMap(session.Map()));
    ASSERT_EQ(out.width, in.width);
    ASSERT_EQ(out.height, in.height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const auto& a = in.tiles[static_cast<size_t>(x)][static_cast<size_t>(y)];
            const auto& b = out.tiles[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (a.Gid() == 0) {
                EXPECT_EQ(b.rawGid, 0u);
                continue;
            }
            const uint32_t id = a.Gid();
            const std::string& name = Objects::GetData(session.Context(), static_cast<int32_t>(id)).Name;
            SCOPED_TRACE(std::to_string(id) + " " + name);
            EXPECT_EQ(b.Gid(), id == static_cast<uint32_t>(TileID::PlayerDummy) ? 1u : id);
            EXPECT_EQ(Tiled::ExtractDirection(b.rawGid), Vec2i::Right());
            const bool coloured = name == "Normal" || name == "Spike";
            EXPECT_EQ(Tiled::HasColor(b.rawGid), coloured);
            if (coloured) {
                EXPECT_EQ(b.rawGid >> 16, uint32_t{ColorTable::ToShort(ColorTable::Red)});
            }
            const auto* pin = in.properties.Find(a.PositionId());
            const auto* pout = out.properties.Find(b.PositionId());
            if (pin == nullptr) {
                EXPECT_EQ(pout, nullptr);
            } else {
                ASSERT_NE(pout, nullptr);
                std::map<int, double> want;
                std::map<int, double> got;
                for (const auto& p : *pin) want[p.property] = p.value;
                for (const auto& p : *pout) got[p.property] = p.value;
                EXPECT_EQ(got, want);
            }
        }
    }
}

}  // namespace
}  // namespace qv::test
