// Reading and writing the JSON members of a map document.
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "mapdata/document_json.h"
#include "mapdata/float_text.h"
#include "mapdata/tiled.h"

namespace qv {

namespace {

// Typed access to the members of one JSON object, with errors that name the member's full path. It
// is a template because nlohmann's json and ordered_json are separate types and ReadDocument
// serves both. Members the document depends on are read with Int, Float and String, which throw on
// a wrong type; the Ignored variants fall back to 0.
template <typename Json>
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // The document's own reader has an empty path and yields "width"; the layer reader yields
    // "tile[0].width".
    std::string PathOf(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

    // Returns a pointer into the object, or nullptr when the key is absent. A key holding JSON
    // null still gives a non-null pointer, so callers that accept null must test for both.
    const Json* Find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // A required integer (integral floating-point numbers are accepted too).
    int32_t Int(const char* key) const {
        const Json* v = Find(key);
        if (v == nullptr) throw MapDocumentError(PathOf(key), "missing");
        // JSON null is no integer either, so it is refused here, whereas Float and String accept
        // it.
        const auto value = AsInt(*v);
        if (!value) throw MapDocumentError(PathOf(key), "expected a 32-bit integer");
        return *value;
    }

    // A member whose value is ignored: taken when it is an integer, else 0.
    int32_t IgnoredInt(const char* key) const {
        const Json* v = Find(key);
        return v == nullptr ? 0 : AsInt(*v).value_or(0);
    }

    // An optional number, 0 when absent or null.
    float Float(const char* key) const {
        const Json* v = Find(key);
        if (v == nullptr || v->is_null()) return 0.0f;
        if (!v->is_number()) throw MapDocumentError(PathOf(key), "expected a number");
        return static_cast<float>(v->template get<double>());
    }

    float IgnoredFloat(const char* key) const {
        const Json* v = Find(key);
        // A string or null here gives 0 instead of an error, so a malformed unused member does not
        // make the document unreadable.
        return v != nullptr && v->is_number() ? static_cast<float>(v->template get<double>()) : 0.0f;
    }

    // A string, or nothing when absent or null.
    std::optional<std::string> String(const char* key) const {
        const Json* v = Find(key);
        if (v == nullptr || v->is_null()) return std::nullopt;
        if (!v->is_string()) throw MapDocumentError(PathOf(key), "expected a string or null");
        return v->template get<std::string>();
    }

private:
    static std::optional<int32_t> AsInt(const Json& v) {
        constexpr auto kMin = std::numeric_limits<int32_t>::min();
        constexpr auto kMax = std::numeric_limits<int32_t>::max();
        // Must be tested before is_number_integer, which is true for unsigned values too. Read as
        // int64_t, 18446744073709551615 would turn into -1 and pass the range test.
        if (v.is_number_unsigned()) {
            const auto u = v.template get<uint64_t>();
            if (u > static_cast<uint64_t>(kMax)) return std::nullopt;
            return static_cast<int32_t>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.template get<int64_t>();
            if (i < kMin || i > kMax) return std::nullopt;
            return static_cast<int32_t>(i);
        }
        if (v.is_number_float()) {
            const auto d = v.template get<double>();
            // 12.0 is accepted as 12, while 12.5 and 3e9 are refused. The range has to be tested
            // before the cast, since converting an out-of-range double to int32_t is undefined.
            if (!std::isfinite(d) || d != std::floor(d) || d < kMin || d > kMax) return std::nullopt;
            return static_cast<int32_t>(d);
        }
        return std::nullopt;
    }

    // Held by reference, so the JSON value must outlive the reader.
    const Json& object_;
    std::string path_;
};

// The array must not be empty, as front() would then be undefined; ReadDocument tests for that
// before both calls. Layers after the first are not examined, so malformed ones go unnoticed.
template <typename Json>
const Json& FirstLayer(const Json& array, const char* key) {
    const Json& first = array.front();
    if (!first.is_object()) throw MapDocumentError(std::string(key) + "[0]", "expected an object");
    return first;
}

// Copies the JSON members into a new document, then decodes its streams. The first member that is
// missing or has the wrong type ends the read with an exception.
template <typename Json>
Tiled ReadDocument(const Json& value) {
    if (!value.is_object()) throw MapDocumentError("", "a map document must be a JSON object");
    const ObjectReader<Json> doc(value, "");
    Tiled document;
    document.version = doc.IgnoredInt("version");
    document.width = doc.Int("width");
    document.height = doc.Int("height");

    const Json* tiles = doc.Find("tile");
    if (tiles == nullptr || tiles->is_null()) throw MapDocumentError("tile", "missing: the document has no tile layer");
    if (!tiles->is_array()) throw MapDocumentError("tile", "expected an array of tile layers");
    if (tiles->empty()) throw MapDocumentError("tile", "the document has no tile layer");
    {
        const ObjectReader<Json> layer(FirstLayer(*tiles, "tile"), "tile[0]");
        Tiled::TileLayer t;
        t.x = layer.IgnoredInt("x");
        t.y = layer.IgnoredInt("y");
        t.width = layer.Int("width");
        t.height = layer.Int("height");
        t.data = layer.String("data");
        t.property = layer.String("property");
        document.tile.push_back(std::move(t));
    }

    const Json* backgrounds = doc.Find("background");
    if (backgrounds != nullptr && !backgrounds->is_null()) {
        if (!backgrounds->is_array()) throw MapDocumentError("background", "expected an array of background layers or null");
        // Done before the emptiness test so that an empty array stays distinct from null: to_json
        // writes the former back as [] and the latter as null.
        document.background.emplace();
        if (!backgrounds->empty()) {
            const ObjectReader<Json> layer(FirstLayer(*backgrounds, "background"), "background[0]");
            Tiled::BackgroundLayer b;
            b.x = layer.IgnoredInt("x");
            b.y = layer.IgnoredInt("y");
            b.width = layer.Int("width");
            b.height = layer.Int("height");
            b.size = layer.IgnoredFloat("size");
            b.alpha = layer.Float("alpha");
            b.data = layer.String("data");
            document.background->push_back(std::move(b));
        }
    }

    // Runs last because it works on the layers filled in above. If it throws, the local document
    // is discarded and the caller receives nothing half decoded.
    document.Parse();
    return document;
}

// Keeps a missing stream (null) apart from an empty string in the written text. Both branches name
// the JSON type because the conditional operator needs a common one.
nlohmann::ordered_json OptionalString(const std::optional<std::string>& s) {
    return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

}  // namespace

Tiled Tiled::Read(std::string_view jsonText) {
    if (jsonText.size() > MaxDocumentBytes) {
        throw MapDocumentError("", "the text holds " + std::to_string(jsonText.size()) + " bytes, more than the " +
                                       std::to_string(MaxDocumentBytes) + " a map document may hold");
    }
    // Declared outside the try so that ReadDocument can run after it. Only the parser's exceptions
    // are rewrapped as "not valid JSON"; errors from ReadDocument keep their member paths.
    nlohmann::json value;
    try {
        value = ParseDocumentJson(jsonText);
    } catch (const nlohmann::json::exception& e) {
        throw MapDocumentError("", std::string("not valid JSON: ") + e.what());
    }
    return ReadDocument(value);
}

// Neither overload applies the MaxDocumentBytes limit, which concerns text and is tested in Read.
Tiled Tiled::FromJson(const nlohmann::json& value) { return ReadDocument(value); }
Tiled Tiled::FromJson(const nlohmann::ordered_json& value) { return ReadDocument(value); }

std::string Tiled::ToJson() const {
    nlohmann::ordered_json value;
    to_json(value, *this);
    return value.dump();
}

// The assignment happens only after FromJson has returned, so a failed read leaves the target
// document untouched.
void from_json(const nlohmann::json& value, Tiled& document) { document = Tiled::FromJson(value); }
void from_json(const nlohmann::ordered_json& value, Tiled& document) { document = Tiled::FromJson(value); }

// Writes the JSON members alone. Changes made to the decoded tiles, properties or backgroundTiles
// do not show up here unless the streams are packed again. All layers in the vectors are written,
// although reading takes just the first.
void to_json(nlohmann::ordered_json& value, const Tiled& document) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps insertion order, so the order of the assignments below is the key order
    // of the text.
    value = Json::object();
    value["version"] = document.version;
    value["width"] = document.width;
    value["height"] = document.height;
    Json tiles = Json::array();
    for (const auto& t : document.tile) {
        Json layer = Json::object();
        layer["x"] = t.x;
        layer["y"] = t.y;
        layer["width"] = t.width;
        layer["height"] = t.height;
        layer["data"] = OptionalString(t.data);
        layer["property"] = OptionalString(t.property);
        tiles.push_back(std::move(layer));
    }
    value["tile"] = std::move(tiles);
    if (!document.background) {
        value["background"] = nullptr;
    } else {
        Json backgrounds = Json::array();
        for (const auto& b : *document.background) {
            Json layer = Json::object();
            layer["x"] = b.x;
            layer["y"] = b.y;
            layer["width"] = b.width;
            layer["height"] = b.height;
            // A float stored directly would be widened to double, and 0.1f would be written as
            // 0.10000000149011612.
            layer["size"] = ShortestDecimal(b.size);
            layer["alpha"] = ShortestDecimal(b.alpha);
            layer["data"] = OptionalString(b.data);
            backgrounds.push_back(std::move(layer));
        }
        value["background"] = std::move(backgrounds);
    }
}

}  // namespace qv
