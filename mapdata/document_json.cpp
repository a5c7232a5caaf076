#include "mapdata/document_json.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/tiled.h"

namespace qv {

namespace {

using Json = nlohmann::json;
using Event = Json::parse_event_t;

// What an open object or array is to the reader.
enum class Role {
    Document,   // the top-level object
    LayerList,  // "tile" or "background": only the first element is read
    Layer,      // the first element of a layer list
    Value,      // a container where a number or a string belongs: kept, emptied
    Skip,       // not read at all: dropped whole
};

constexpr std::array<std::string_view, 5> DocumentKeys = {"version", "width", "height", "tile", "background"};
constexpr std::array<std::string_view, 8> LayerKeys = {"x", "y", "width", "height", "data", "property", "size",
                                                       "alpha"};

template <size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Decides event by event what the parser keeps. The parser reports the depth
// of every event, also inside dropped containers, whose closing it does not
// report: the open containers are found by depth, not by pairing ends.
class DocumentFilter {
public:
    bool operator()(int depthValue, Event event, Json& parsed) {
        const auto depth = static_cast<size_t>(depthValue);
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                if (depth >= static_cast<size_t>(Tiled::MaxDocumentDepth)) {
                    throw MapDocumentError("", "nested deeper than " + std::to_string(Tiled::MaxDocumentDepth) +
                                                   " levels");
                }
                open_.resize(std::min(open_.size(), depth));
                const Role role = depth == 0 ? (event == Event::object_start ? Role::Document : Role::Value)
                                             : ChildRole(open_[depth - 1], event == Event::object_start);
                Frame frame;
                frame.role = role;
                open_.push_back(std::move(frame));
                return role != Role::Skip;
            }
            case Event::key: {
                open_.resize(std::min(open_.size(), depth));
                if (depth == 0 || open_.size() < depth) return false;
                Frame& parent = open_[depth - 1];
                const std::string& key = parsed.get_ref<const std::string&>();
                parent.keyKept = (parent.role == Role::Document && Contains(DocumentKeys, key)) ||
                                 (parent.role == Role::Layer && Contains(LayerKeys, key));
                parent.key = parent.keyKept ? key : std::string();
                return parent.keyKept;
            }
            case Event::value: {
                if (depth == 0) return true;  // a document that is a single value
                open_.resize(std::min(open_.size(), depth));
                if (open_.size() < depth) return false;
                Frame& parent = open_[depth - 1];
                switch (parent.role) {
                    case Role::Document:
                    case Role::Layer: return parent.keyKept;
                    case Role::LayerList: return parent.elements++ == 0;
                    case Role::Value:
                    case Role::Skip: return false;
                }
                return false;
            }
            case Event::object_end:
            case Event::array_end: return true;
        }
        return true;
    }

private:
    struct Frame {
        Role role = Role::Skip;
        bool keyKept = false;  // objects: whether the value after the last key is read
        std::string key;       // objects: that key, when it is read
        size_t elements = 0;   // arrays: the elements seen so far
    };

    static Role ChildRole(Frame& parent, bool isObject) {
        switch (parent.role) {
            case Role::Document:
                if (!parent.keyKept) return Role::Skip;
                if (!isObject && (parent.key == "tile" || parent.key == "background")) return Role::LayerList;
                return Role::Value;
            case Role::LayerList:
                if (parent.elements++ != 0) return Role::Skip;
                return isObject ? Role::Layer : Role::Value;
            case Role::Layer: return parent.keyKept ? Role::Value : Role::Skip;
            case Role::Value:
            case Role::Skip: return Role::Skip;
        }
        return Role::Skip;
    }

    std::vector<Frame> open_;
};

}  // namespace

nlohmann::json ParseDocumentJson(std::string_view text) {
    // The parser copies its callback; the copies share one filter.
    auto filter = std::make_shared<DocumentFilter>();
    return Json::parse(text.begin(), text.end(),
                       [filter](int depth, Event event, Json& parsed) { return (*filter)(depth, event, parsed); });
}

}  // namespace qv
