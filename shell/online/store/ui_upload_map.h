#pragma once
// The editor's upload window: a name box and OK. OK checks the name's
// length (2 to 30 UTF-16 units, "WrongLengthMapName" otherwise, nothing
// sent), uploads the map document of the editor's last play test with the
// editor token, and then: status 0 → the "UploadCompleteMap" message, the
// window closes and the store scene shows; status 2 → the server's refusal
// in the error snackbar; anything else → "ServerError".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "ui/nav/ui_window_auto_hide.h"

namespace qv {

class MapStore;
class TextInput;

class UIUploadMap : public Cloneable<UIUploadMap, UIWindowAutoHide> {
public:
    static constexpr size_t MinName = 2;
    static constexpr size_t MaxName = 30;

    UIUploadMap() = default;
    UIUploadMap(const UIUploadMap& other) : Cloneable(other) {}

    // `lastPlayedData`: the document the editor wrote when its last play
    // test started.
    void Setup(MapStore& store, TextInput& mapName, std::function<std::string()> lastPlayedData);

    // The name's length as the name box counts it.
    static size_t Utf16Length(std::string_view utf8);

    // OK: gives whether the map went up.
    Task<bool> Upload();
    TextInput* MapName() const { return mapName_; }

    void OnDestroyed() override;

private:
    MapStore* store_ = nullptr;
    TextInput* mapName_ = nullptr;
    std::function<std::string()> lastPlayedData_;
    std::unique_ptr<CancellationSource> life_ = std::make_unique<CancellationSource>();
    bool uploading_ = false;
};

}  // namespace qv
