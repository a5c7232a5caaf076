/*
 * Parses a level source line by line into a legend, a solution and map rows, and compiles the
 * result into a map document through the grid builder and the map writer. Parsing has two phases:
 * keyword lines until "map", then rows to the end of the text. Symbols are checked against the
 * legend as each row is read, so the legend entries a map uses must stand above it.
 */
#include "play/level_text.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "core/property.h"
#include "mapdata/tiled_utility.h"
#include "play/input_script.h"

namespace qv {

namespace {

// Here y points up, so "up" is {0, 1}.
constexpr std::array<std::pair<std::string_view, Vec2i>, 8> DirectionNames = {{
    {"up", {0, 1}},
    {"up-right", {1, 1}},
    {"right", {1, 0}},
    {"down-right", {1, -1}},
    {"down", {0, -1}},
    {"down-left", {-1, -1}},
    {"left", {-1, 0}},
    {"up-left", {-1, 1}},
}};

[[noreturn]] void Fail(size_t line, const std::string& what) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns #RRGGBB into channels from 0 to 1 with full opacity: in #58B4E8 the red pair 58 is 5 * 16
// + 8 = 88, and 88 / 255 is about 0.345. On failure `out` keeps its old value.
bool ParseColor(std::string_view token, Color& out) {
    if (token.size() != 7 || token[0] != '#') return false;
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(token[static_cast<size_t>(1 + 2 * i)]);
        const int lo = HexDigit(token[static_cast<size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], 1.0f};
    return true;
}

// Reads what follows the word "legend". The symbol goes out through `symbol` because the cell does
// not hold it.
AsciiCell ParseLegend(std::istringstream& in, size_t line, char& symbol) {
    std::string sym;
    std::string id;
    if (!(in >> sym) || sym.size() != 1) Fail(line, "a legend entry starts with one character");
    symbol = sym[0];
    if (symbol == '.' || symbol == ' ') Fail(line, "'.' is the empty cell");
    if (!(in >> id)) Fail(line, "the legend entry has no catalogue id");
    AsciiCell cell;
    int value = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole word must be a number, so "101x" fails instead of being read as 101.
    if (ec != std::errc() || end != id.data() + id.size() || value <= 0 || value > 4095)
        Fail(line, "bad catalogue id '" + id + "'");
    cell.id = static_cast<uint32_t>(value);
    std::string token;
    // The words may come in any order. A later direction or colour replaces an earlier one, while
    // properties add up in the order written.
    while (in >> token) {
        bool known = false;
        for (const auto& [name, dir] : DirectionNames) {
            if (token == name) {
                cell.direction = dir;
                known = true;
            }
        }
        if (known) continue;
        if (token[0] == '#') {
            if (!ParseColor(token, cell.color)) Fail(line, "bad colour '" + token + "' (#RRGGBB)");
            continue;
        }
        const size_t eq = token.find('=');
        // Refusing an empty value here matters below: strtod on empty text stops at its terminator
        // and would pass as 0.
        if (eq == std::string::npos || eq == 0 || eq + 1 == token.size()) Fail(line, "unknown word '" + token + "'");
        const std::string key = token.substr(0, eq);
        const std::string number = token.substr(eq + 1);
        int keyValue = 0;
        // Names are tried first; other keys must be a whole number that is a known property.
        if (const auto p = PropertyFromName(key)) {
            keyValue = static_cast<int>(*p);
        } else {
            const auto [kend, kec] = std::from_chars(key.data(), key.data() + key.size(), keyValue);
            if (kec != std::errc() || kend != key.data() + key.size() || !IsKnownProperty(keyValue))
                Fail(line, "unknown property '" + key + "'");
        }
        char* numberEnd = nullptr;
        const double v = std::strtod(number.c_str(), &numberEnd);
        if (numberEnd == nullptr || *numberEnd != '\0') Fail(line, "bad property value '" + number + "'");
        cell.properties.push_back({static_cast<uint8_t>(keyValue), v});
    }
    return cell;
}

}  // namespace

LevelText LevelText::Parse(std::string_view text) {
    LevelText level;
    std::istringstream lines{std::string(text)};
    std::string raw;
    size_t number = 0;
    bool inMap = false;
    while (std::getline(lines, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Nothing leaves map mode, so a row starting with '#' is a row and not a comment. Only
        // lines of length zero are skipped; a line of spaces is a row of empty cells.
        if (inMap) {
            if (raw.empty()) continue;
            for (char c : raw) {
                if (c != '.' && c != ' ' && level.legend.count(c) == 0)
                    Fail(number, std::string("no legend entry for '") + c + "'");
            }
            if (!level.rows.empty() && raw.size() != level.rows.front().size())
                Fail(number, "the rows differ in length");
            level.rows.push_back(raw);
            continue;
        }
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        if (word == "map") {
            inMap = true;
        } else if (word == "solution") {
            std::string rest;
            std::getline(in, rest);
            const size_t first = rest.find_first_not_of(' ');
            const std::string part = first == std::string::npos ? "" : rest.substr(first);
            try {
                // Parsed only to report errors with this line's number; the text itself is what
                // gets stored.
                InputScript::Parse(part);
            } catch (const std::invalid_argument& e) {
                Fail(number, e.what());
            }
            // Several solution lines join with one space: "10:+R" then "80:-R" gives "10:+R
            // 80:-R". No space is added when either side is empty.
            level.solution += (level.solution.empty() || part.empty() ? "" : " ") + part;
        } else if (word == "legend") {
            char symbol = 0;
            AsciiCell cell = ParseLegend(in, number, symbol);
            // emplace does not overwrite, so a second entry for a symbol is reported instead of
            // silently replacing the first.
            if (!level.legend.emplace(symbol, std::move(cell)).second)
                Fail(number, std::string("'") + symbol + "' has a legend entry already");
        } else {
            Fail(number, "expected 'legend', 'solution' or 'map', not '" + word + "'");
        }
    }
    if (level.rows.empty()) throw std::invalid_argument("the source has no map rows");
    return level;
}

// After a successful Parse the rows already satisfy AsciiGrid's checks on length and symbols.
std::string LevelText::Document() const { return TiledUtility::MapToData(AsciiGrid(rows, legend), nullptr); }

}  // namespace qv
