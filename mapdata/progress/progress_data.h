#pragma once
// The player's classic-mode progress in memory, and its text form.
//
// Progress is a map from world number to a map from level number to a flags
// byte: bit 0 the level was skipped, bit 1 cleared on easy, bit 2 cleared on
// hard. Both maps keep their keys in the order they were first added, which is
// the order the text form lists them in.
//
// The text form (the progress file's contents and its cloud copy) is the
// padded standard Base64 of these bytes, with no line breaks:
//
//   progress     field 1, repeated, length-delimited: one world entry each
//   world entry  field 1 varint: world number (int32)
//                field 2, repeated, length-delimited: one level entry each
//   level entry  field 1 varint: level number (int32)
//                field 2 varint: flags byte
//
// Every entry is written with both of its fields, also when a value is 0.
// World 1 with level 1 cleared on both difficulties and level 2 skipped is
// 0A 0E 08 01 12 04 08 01 10 06 12 04 08 02 10 01, "Cg4IARIECAEQBhIECAIQAQ==".
//
// Reading takes outside input (a damaged file, a cloud copy) and never trusts
// it: a text that is not that form is refused as a whole with the reason, and
// nothing is half read. Fields in another order, a missing field (read as 0)
// and unknown fields of any valid wire type are accepted, as any reader of
// this message would. A world or level listed twice is merged into its first
// place (the level's flags OR-ed), so no recorded flag is dropped.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class ProgressData {
public:
    struct LevelEntry {
        int32_t level = 0;
        uint8_t flags = 0;
        bool operator==(const LevelEntry&) const = default;
    };
    struct WorldEntry {
        int32_t world = 0;
        std::vector<LevelEntry> levels;  // in the order first added
        bool operator==(const WorldEntry&) const = default;
    };

    // A progress text longer than this is not ours: 8 worlds of 21 levels
    // take about 1.3 KB.
    static constexpr size_t MaxTextBytes = size_t{1} << 20;

    // The flags byte of the level, or nullptr when it has no entry.
    const uint8_t* Flags(int32_t world, int32_t level) const;
    // Adds the world and the level (flags 0) when absent; returns the flags.
    uint8_t& AddLevel(int32_t world, int32_t level);
    // Every flag of `other` added here, its new keys after ours.
    void Merge(const ProgressData& other);

    const std::vector<WorldEntry>& Worlds() const { return worlds_; }
    bool Empty() const { return worlds_.empty(); }
    bool operator==(const ProgressData& other) const { return worlds_ == other.worlds_; }

    std::vector<uint8_t> Encode() const;
    std::string ToText() const;
    // The progress the bytes or text hold. On failure returns false, sets
    // `error` to the reason and leaves `out` as it was.
    static bool Decode(std::span<const uint8_t> bytes, ProgressData& out, std::string& error);
    static bool FromText(std::string_view text, ProgressData& out, std::string& error);

private:
    WorldEntry& AddWorld(int32_t world);

    std::vector<WorldEntry> worlds_;
    // Lookups: world number to its place in worlds_, (world, level) to the
    // level's place in its world's list.
    std::map<int32_t, size_t> worldIndex_;
    std::map<std::pair<int32_t, int32_t>, size_t> levelIndex_;
};

}  // namespace qv
