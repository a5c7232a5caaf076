/*
 * Turns the player's progress into a compact tagged message and its Base64 text, and reads both
 * back. Entries sit in vectors that keep the order of first adding, while two index maps hold
 * their positions; AddWorld and AddLevel grow list and index together, so every new key has to go
 * through them. Encode works from the innermost message outwards, because a length is written
 * before the bytes it counts. Reading runs from FromText through Decode to the entry decoders,
 * each walking its own bytes with a WireReader, and a failure at any depth returns false with a
 * reason.
 */
#include "mapdata/progress/progress_data.h"

#include <utility>

#include "mapdata/base64.h"

namespace qv {

namespace {

// Wire types as they stand in a tag's low three bits. Values 3, 4, 6 and 7 have no constant here,
// so Skip refuses them.
constexpr uint32_t WireVarint = 0;
constexpr uint32_t WireFixed64 = 1;
constexpr uint32_t WireLength = 2;
constexpr uint32_t WireFixed32 = 5;
// Each byte carries seven bits: nine bytes hold 63, so a full 64-bit value needs a tenth.
constexpr size_t MaxVarintBytes = 10;

// int32 values go on the wire sign-extended to 64 bits, as every reader of
// the message expects (a negative number takes ten bytes).
uint64_t Int32Wire(int32_t value) { return static_cast<uint64_t>(static_cast<int64_t>(value)); }

// Writes seven bits a byte, lowest first, with the high bit set on every byte but the last. For
// 300 (0x12C) the cast keeps 0xAC, the shift leaves 2, and the bytes are AC 02. Zero still takes
// one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// The field number sits above three bits of wire type: field 2 with WireLength is 2 * 8 + 2 =
// 0x12.
void PutTag(std::vector<uint8_t>& out, uint32_t field, uint32_t wire) { PutVarint(out, (uint64_t{field} << 3) | wire); }

// A cursor over one message's bytes; every read checks the bounds.
class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Reads stop at the end and never move pos_ beyond it, so equality is enough to finish a loop.
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // Reverses PutVarint: byte i supplies bits from 7 * i up, so AC 02 gives 0x2C + (2 << 7) =
    // 300. On failure the value may be partly filled and must not be used.
    bool Varint(uint64_t& value, std::string& error) {
        value = 0;
        for (size_t i = 0; i < MaxVarintBytes; ++i) {
            if (pos_ == bytes_.size()) {
                error = "a number is cut short";
                return false;
            }
            const uint8_t byte = bytes_[pos_++];
            value |= uint64_t{byte & 0x7Fu} << (7 * i);
            if ((byte & 0x80) == 0) return true;
        }
        error = "a number is longer than ten bytes";
        return false;
    }

    // The next length-delimited field's bytes.
    bool Bytes(std::span<const uint8_t>& field, std::string& error) {
        uint64_t length = 0;
        if (!Varint(length, error)) return false;
        // Compared with the bytes left, not added to pos_, since a huge length could wrap the sum
        // round and pass. As pos_ never exceeds the size, the subtraction cannot wrap, and the
        // casts below lose nothing.
        if (length > bytes_.size() - pos_) {
            error = "an entry is longer than the bytes left";
            return false;
        }
        field = bytes_.subspan(pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return true;
    }

    // Steps over a field the caller does not know by reading and discarding its value. The wire
    // type alone tells how long it is, so an unknown type ends the read: the next tag could not be
    // found.
    bool Skip(uint32_t wire, std::string& error) {
        uint64_t ignored = 0;
        std::span<const uint8_t> field;
        switch (wire) {
            case WireVarint: return Varint(ignored, error);
            case WireLength: return Bytes(field, error);
            case WireFixed64: return Fixed(8, error);
            case WireFixed32: return Fixed(4, error);
            default:
                error = "an unknown field has wire type " + std::to_string(wire);
                return false;
        }
    }

    bool Tag(uint32_t& field, uint32_t& wire, std::string& error) {
        uint64_t tag = 0;
        if (!Varint(tag, error)) return false;
        const uint64_t number = tag >> 3;
        // Field numbers run from 1 to 2^29 - 1. The check also makes the cast to 32 bits below
        // lossless.
        if (number == 0 || number > 0x1FFFFFFF) {
            error = "a field number is out of range";
            return false;
        }
        field = static_cast<uint32_t>(number);
        wire = static_cast<uint32_t>(tag & 7);
        return true;
    }

private:
    bool Fixed(size_t n, std::string& error) {
        if (n > bytes_.size() - pos_) {
            error = "a fixed-size field is cut short";
            return false;
        }
        pos_ += n;
        return true;
    }

    // A view, not a copy: the buffer must outlive the reader, and the spans handed out by Bytes
    // point into the same buffer.
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Returns false so that a decoder can set the reason and fail in one statement.
bool WrongWire(const char* what, std::string& error) {
    error = std::string(what) + " has the wrong wire type";
    return false;
}

// An int32 field: the low 32 bits of the varint, as readers of the message do.
int32_t Int32From(uint64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu)); }

// Fields may come in any order; one that is absent leaves the entry's 0, and one that is repeated
// keeps its last value.
bool DecodeLevel(std::span<const uint8_t> bytes, ProgressData::LevelEntry& entry, std::string& error) {
    WireReader in(bytes);
    while (!in.AtEnd()) {
        uint32_t field = 0;
        uint32_t wire = 0;
        if (!in.Tag(field, wire, error)) return false;
        if (field == 1 || field == 2) {
            if (wire != WireVarint) return WrongWire(field == 1 ? "a level number" : "a level's flags", error);
            uint64_t value = 0;
            if (!in.Varint(value, error)) return false;
            if (field == 1) {
                entry.level = Int32From(value);
            } else {
                // Checked before the cast, which would keep only the low byte: 256 would turn into
                // 0 and lose the flag unnoticed.
                if (value > 0xFF) {
                    error = "a level's flags do not fit in a byte";
                    return false;
                }
                entry.flags = static_cast<uint8_t>(value);
            }
        } else if (!in.Skip(wire, error)) {
            return false;
        }
    }
    return true;
}

// The world number may follow its levels in the bytes, so levels are gathered in the entry and
// keyed by world only after the whole entry has been read.
bool DecodeWorld(std::span<const uint8_t> bytes, ProgressData::WorldEntry& entry, std::string& error) {
    WireReader in(bytes);
    while (!in.AtEnd()) {
        uint32_t field = 0;
        uint32_t wire = 0;
        if (!in.Tag(field, wire, error)) return false;
        if (field == 1) {
            if (wire != WireVarint) return WrongWire("a world number", error);
            uint64_t value = 0;
            if (!in.Varint(value, error)) return false;
            entry.world = Int32From(value);
        } else if (field == 2) {
            if (wire != WireLength) return WrongWire("a level entry", error);
            std::span<const uint8_t> level;
            if (!in.Bytes(level, error)) return false;
            // A fresh entry for each level, so a field missing here reads as 0 and not as the
            // previous level's value.
            ProgressData::LevelEntry decoded;
            if (!DecodeLevel(level, decoded, error)) return false;
            entry.levels.push_back(decoded);
        } else if (!in.Skip(wire, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// levelIndex_ gives a place within one world's list, so the world's own place is needed too.
// AddLevel adds the world before the level, hence at() finds it. The pointer can go stale once a
// level is added to the same world.
const uint8_t* ProgressData::Flags(int32_t world, int32_t level) const {
    const auto it = levelIndex_.find({world, level});
    if (it == levelIndex_.end()) return nullptr;
    return &worlds_[worldIndex_.at(world)].levels[it->second].flags;
}

ProgressData::WorldEntry& ProgressData::AddWorld(int32_t world) {
    // The current size is the place a new world will take. For a known world emplace changes
    // nothing and yields the stored place, so no second entry is pushed.
    const auto [it, added] = worldIndex_.emplace(world, worlds_.size());
    if (added) worlds_.push_back(WorldEntry{world, {}});
    return worlds_[it->second];
}

// The returned reference is for use at once: another level added to this world can move the list's
// storage.
uint8_t& ProgressData::AddLevel(int32_t world, int32_t level) {
    WorldEntry& entry = AddWorld(world);
    const auto [it, added] = levelIndex_.emplace(std::make_pair(world, level), entry.levels.size());
    if (added) entry.levels.push_back(LevelEntry{level, 0});
    return entry.levels[it->second].flags;
}

void ProgressData::Merge(const ProgressData& other) {
    for (const WorldEntry& world : other.worlds_) {
        // A world listed with no levels still keeps its place.
        AddWorld(world.world);
        // OR-ing keeps both sides' flags: 2 here and 4 in the other gives 6.
        for (const LevelEntry& level : world.levels) AddLevel(world.world, level.level) |= level.flags;
    }
}

std::vector<uint8_t> ProgressData::Encode() const {
    std::vector<uint8_t> out;
    std::vector<uint8_t> world;
    std::vector<uint8_t> level;
    for (const WorldEntry& w : worlds_) {
        world.clear();
        PutTag(world, 1, WireVarint);
        PutVarint(world, Int32Wire(w.world));
        for (const LevelEntry& l : w.levels) {
            // The scratch buffers are emptied for each entry, or the previous entry's bytes would
            // be counted and written again. Level 21 with flags 2 gives 08 15 10 02, so 12 04 goes
            // before it.
            level.clear();
            PutTag(level, 1, WireVarint);
            PutVarint(level, Int32Wire(l.level));
            PutTag(level, 2, WireVarint);
            PutVarint(level, l.flags);
            PutTag(world, 2, WireLength);
            PutVarint(world, level.size());
            world.insert(world.end(), level.begin(), level.end());
        }
        PutTag(out, 1, WireLength);
        PutVarint(out, world.size());
        out.insert(out.end(), world.begin(), world.end());
    }
    return out;
}

std::string ProgressData::ToText() const { return Base64::Encode(Encode()); }

// Fills a local progress and moves it out only after the last byte has been read, which keeps the
// caller's object intact on failure. No bytes at all is a valid, empty progress.
bool ProgressData::Decode(std::span<const uint8_t> bytes, ProgressData& out, std::string& error) {
    ProgressData decoded;
    WireReader in(bytes);
    while (!in.AtEnd()) {
        uint32_t field = 0;
        uint32_t wire = 0;
        if (!in.Tag(field, wire, error)) return false;
        if (field == 1) {
            if (wire != WireLength) return WrongWire("a world entry", error);
            std::span<const uint8_t> world;
            if (!in.Bytes(world, error)) return false;
            WorldEntry entry;
            if (!DecodeWorld(world, entry, error)) return false;
            // Called even though AddLevel would add the world, so that a world with no levels is
            // kept.
            decoded.AddWorld(entry.world);
            for (const LevelEntry& level : entry.levels) decoded.AddLevel(entry.world, level.level) |= level.flags;
        } else if (!in.Skip(wire, error)) {
            return false;
        }
    }
    out = std::move(decoded);
    return true;
}

bool ProgressData::FromText(std::string_view text, ProgressData& out, std::string& error) {
    // Comes before any decoding, so an oversized text costs no work; surrounding white space
    // counts towards the limit.
    if (text.size() > MaxTextBytes) {
        error = "the text is longer than " + std::to_string(MaxTextBytes) + " bytes";
        return false;
    }
    // A text kept in a file may have gained a line break at its end.
    constexpr std::string_view Space = " \t\r\n";
    const size_t first = text.find_first_not_of(Space);
    // A text of white space only becomes empty; substr would throw if given npos as its start. For
    // "Cg==" followed by a line feed, first is 0 and the last kept character is at 3, giving
    // length 4.
    text = first == std::string_view::npos ? std::string_view{} : text.substr(first, text.find_last_not_of(Space) - first + 1);
    const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(text);
    if (!bytes) {
        error = "the text is not Base64";
        return false;
    }
    if (!Decode(*bytes, out, error)) {
        error = "the progress message is damaged: " + error;
        return false;
    }
    return true;
}

}  // namespace qv
