/*
 * Checks a level source against the shipping rules and reports what it finds as readable lines.
 * CatalogueIds turns the catalogue's JSON into the set of known ids, which the caller passes to
 * Check. Check walks the drawing once, counting starts, stars, portals and holes, and judges the
 * totals afterwards. It gathers findings instead of stopping at the first, so one run shows an
 * author several problems.
 */
#include "play/level_lint.h"

#include <map>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace qv {

namespace {

constexpr uint32_t kPlayer = 1;
constexpr uint32_t kStar = 11;
constexpr uint32_t kBlackhole = 407;
constexpr uint32_t kWhitehole = 408;
constexpr uint32_t kPortal = 410;
// These two are property keys looked up in a cell's properties; the constants above are tile ids.
constexpr uint8_t kShape = 102;
constexpr uint8_t kColor = 103;

// The first match wins and a missing property reads as 0, so a portal with no colour counts as
// blue and a hole with no shape as shape 0.
double PropertyOf(const AsciiCell& cell, uint8_t key) {
    for (const CellProperty& p : cell.properties) {
        if (p.key == key) return p.value;
    }
    return 0.0;
}

std::string Text(const std::string& s) { return s; }
std::string Text(const char* s) { return s; }
// Without this overload a char would go to the integer template and '#' would print as 35.
std::string Text(char c) { return std::string(1, c); }
template <typename N>
std::string Text(N n)
    requires std::is_integral_v<N>
{
    return std::to_string(n);
}

// One finding from its parts, appended in turn.
template <typename... T>
std::string Say(const T&... parts) {
    std::string out;
    (out.append(Text(parts)), ...);
    return out;
}

// Rows are stored top first, so the y is flipped: with 15 rows, row 0 is y 14 and row 14 is y 0.
// The row must be below `rows`, or the unsigned subtraction wraps.
std::string Cell(size_t column, size_t row, size_t rows) {
    // Cells as the game names them: x from the left, y from the bottom.
    return Say("(", column, ", ", rows - 1 - row, ")");
}

}  // namespace

std::set<int32_t> LevelLint::CatalogueIds(const std::string& objectsJson) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the throw below.
    const nlohmann::json doc = nlohmann::json::parse(objectsJson, nullptr, false);
    if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) {
        throw std::invalid_argument("the catalogue has no list of entries (\"Items\")");
    }
    std::set<int32_t> ids;
    for (const auto& entry : doc["Items"]) {
        if (entry.is_object() && entry.contains("Id") && entry["Id"].is_number_integer()) {
            ids.insert(entry["Id"].get<int32_t>());
        }
    }
    return ids;
}

std::vector<std::string> LevelLint::Check(const LevelText& level, const std::set<int32_t>& catalogueIds) {
    std::vector<std::string> findings;
    const size_t rows = level.rows.size();
    const size_t width = rows > 0 ? level.rows.front().size() : 0;
    if (rows == 0 || rows > MaxHeight) {
        findings.push_back(Say(rows, " rows; a level has 1 to ", MaxHeight));
    }
    if (width < MinWidth || width > MaxWidth) {
        findings.push_back(Say(width, " columns; a level has ", MinWidth, " to ", MaxWidth));
    }
    int starts = 0;
    int stars = 0;
    std::map<int, int> portals;     // colour (0 blue, 1 red) -> count
    std::map<int, int> blackholes;  // shape -> count
    std::map<int, int> whiteholes;  // shape -> count
    // A set, so an unknown id used in many cells is reported once.
    std::set<uint32_t> unknown;
    for (size_t r = 0; r < rows; ++r) {
        // Bounded by this row's own length, not `width`, which comes from the first row alone.
        for (size_t c = 0; c < level.rows[r].size(); ++c) {
            const char ch = level.rows[r][c];
            if (ch == '.' || ch == ' ') continue;
            const auto it = level.legend.find(ch);
            if (it == level.legend.end()) {
                findings.push_back(Say("'", ch, "' at ", Cell(c, r, rows), " is not in the legend"));
                continue;
            }
            const AsciiCell& cell = it->second;
            if (catalogueIds.count(static_cast<int32_t>(cell.id)) == 0) unknown.insert(cell.id);
            switch (cell.id) {
                case kPlayer: ++starts; break;
                case kStar: ++stars; break;
                case kPortal: ++portals[PropertyOf(cell, kColor) == 1.0 ? 1 : 0]; break;
                case kBlackhole: ++blackholes[static_cast<int>(PropertyOf(cell, kShape))]; break;
                case kWhitehole: ++whiteholes[static_cast<int>(PropertyOf(cell, kShape))]; break;
                default: break;
            }
        }
    }
    for (const uint32_t id : unknown) findings.push_back(Say("id ", id, " is not in the catalogue"));
    if (starts != 1) findings.push_back(Say(starts, " ball starts; a level has exactly one"));
    if (stars < 1) findings.push_back("no star");
    // Only colours that were seen have an entry, so a level without portals passes.
    for (const auto& [colour, count] : portals) {
        if (count != 2) {
            findings.push_back(Say(count, colour == 1 ? " red" : " blue", " portals; portals come in pairs of a colour"));
        }
    }
    for (const auto& [shape, count] : whiteholes) {
        if (count > 1) findings.push_back(Say(count, " white holes of shape ", shape));
    }
    // Several black holes may share one white hole; only a shape with none is reported.
    for (const auto& [shape, count] : blackholes) {
        if (whiteholes.count(shape) == 0) {
            findings.push_back(Say("a black hole of shape ", shape, " with no white hole"));
        }
    }
    // Only the presence of a solution is checked; the script is not played here.
    if (level.solution.empty()) findings.push_back("no recorded clear (solution line)");
    return findings;
}

}  // namespace qv
