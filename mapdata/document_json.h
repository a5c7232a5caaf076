#pragma once
// Parsing the text of a map document into JSON, keeping only what the reader
// looks at: the document's size members and the first tile and background
// layer with their members. Unknown keys, further layers and the contents of
// containers that stand where a number or a string belongs are dropped while
// parsing, so the memory a document costs follows the members that are read,
// not the length of the text (a large array under an unknown key costs
// nothing). A member that holds the wrong kind of value keeps its kind (an
// array stays an array, emptied), so the reader's errors are the same as for
// the whole text.
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv {

// Throws nlohmann::json::exception for text that is not JSON, and
// MapDocumentError for text nested deeper than Tiled::MaxDocumentDepth.
nlohmann::json ParseDocumentJson(std::string_view text);

}  // namespace qv
