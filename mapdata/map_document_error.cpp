/*
 * Turns a key and a reason into one exception message and keeps both for the accessors.
 */
#include "mapdata/map_document_error.h"

#include <utility>

namespace qv {

namespace {

std::string Describe(const std::string& key, const std::string& reason) {
    if (key.empty()) return "map document: " + reason;
    return "map document key \"" + key + "\": " + reason;
}

}  // namespace

// The base is initialised first, so Describe() reads both strings before they are moved out.
MapDocumentError::MapDocumentError(std::string key, std::string reason)
    : std::runtime_error(Describe(key, reason)), key_(std::move(key)), reason_(std::move(reason)) {}

}  // namespace qv
