#pragma once
// Shipped data by address. An Assets instance is bound to a root folder that
// stands for the address prefix "Assets/":
//   "Assets/Jsons/Objects.json"  ->  <root>/Jsons/Objects.json
//   "Jsons/Objects.json"         ->  <root>/Jsons/Objects.json (prefix optional)
// The prefix is matched case-sensitively; "assets/x" names <root>/assets/x.
//
// Addresses may come from outside input (documents, the server), so they are
// checked before touching the file system: absolute paths, backslashes, NUL
// characters and any ".." that would climb above the root are refused with an
// error. ".." that stays inside ("Jsons/../World.json") is allowed. The check
// is on the text only; links inside the shipped folder are trusted.
//
// Template sets are stored per key as <root>/Templates/<key>.json and built
// with a TemplateBuilder (see template_builder.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/asset_result.h"
#include "engine/assets/template_builder.h"
#include "engine/scene/template_set.h"

namespace qv {

class Assets {
public:
    static constexpr std::string_view AddressPrefix = "Assets/";

    // The shipped folder: $QUORVEL_ASSETS_DIR when set and not empty, else the
    // one found from the running program (content_folders.h), else "assets"
    // in the current folder.
    static std::filesystem::path DefaultRoot();

    explicit Assets(std::filesystem::path root = DefaultRoot());

    const std::filesystem::path& Root() const { return root_; }

    // The file an address stands for, or why the address is refused.
    AssetResult<std::filesystem::path> Resolve(std::string_view address) const;
    // The whole file as bytes.
    AssetResult<std::string> LoadText(std::string_view address) const;
    // Builds every template stored under `key` ("Objects" reads
    // <root>/Templates/Objects.json). A key is one plain name: no separators.
    AssetResult<TemplateSet> LoadTemplates(std::string_view key, const TemplateBuilder& builder) const;

private:
    std::filesystem::path root_;
};

}  // namespace qv
