/*
 * Turns a request object into its wire text and back. EncodeRequest dumps, scrambles and
 * Base64-encodes; DecodeRequest undoes these steps in reverse and stops at the first that fails,
 * reporting it as an EnvelopeError instead of throwing. Both directions share Xor, which is its
 * own inverse, so they must be given the same key.
 */
#include "online/envelope.h"

#include "mapdata/base64.h"

namespace qv {

namespace {

// Deepest array/object nesting of JSON text, counting brackets outside
// strings only; stops counting once past the limit.
int NestingDepth(std::span<const uint8_t> text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const uint8_t c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is skipped whatever it is, so the quote in \" does not end
                // the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For example [[1],{"a":"[["}] gives 2: the second inner pair only reaches the same
            // depth again, and the brackets in the string do not count.
            if (++depth > deepest) deepest = depth;
            if (deepest > MaxRequestDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

void Xor(std::span<uint8_t> bytes, std::span<const uint8_t> key) {
    // Also keeps the modulo below from dividing by zero.
    if (key.empty()) return;
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
}

void Xor(std::span<uint8_t> bytes, std::string_view key) {
    Xor(bytes, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
}

std::string EncodeRequest(const nlohmann::json& request, std::string_view key) {
    const std::string text = request.dump();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Xor(bytes, key);
    return Base64::Encode(bytes);
}

const char* EnvelopeErrorName(EnvelopeError error) {
    switch (error) {
        case EnvelopeError::None: return "None";
        case EnvelopeError::NotBase64: return "NotBase64";
        case EnvelopeError::NotJson: return "NotJson";
        case EnvelopeError::NotObject: return "NotObject";
        case EnvelopeError::TooDeep: return "TooDeep";
    }
    return "Unknown";
}

DecodedRequest DecodeRequest(std::string_view text, std::string_view key) {
    DecodedRequest out;
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        out.error = EnvelopeError::NotBase64;
        return out;
    }
    Xor(*bytes, key);
    // Measured on the raw bytes before the parser runs, so that deeply nested text never reaches
    // it.
    if (NestingDepth(*bytes) > MaxRequestDepth) {
        out.error = EnvelopeError::TooDeep;
        return out;
    }
    // Parsing also refuses text that is not valid UTF-8.
    out.request = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (out.request.is_discarded()) {
        // Replaces the parser's discarded marker with a plain null.
        out.request = nullptr;
        out.error = EnvelopeError::NotJson;
    } else if (!out.request.is_object()) {
        out.request = nullptr;
        out.error = EnvelopeError::NotObject;
    }
    return out;
}

}  // namespace qv
