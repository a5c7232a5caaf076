/*
 * Sends the editor's map to the store in one coroutine. Setup has to run first, because Upload
 * uses the pointers and callback it stores. While a request is pending, uploading_ turns further
 * calls away, and life_ tells the resumed coroutine whether the window was destroyed meanwhile.
 */
#include "shell/online/store/ui_upload_map.h"

#include <utility>

#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store.h"
#include "ui/localize/texts.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/text_input.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

void UIUploadMap::Setup(MapStore& store, TextInput& mapName, std::function<std::string()> lastPlayedData) {
    store_ = &store;
    mapName_ = &mapName;
    lastPlayedData_ = std::move(lastPlayedData);
}

// Counts from lead bytes without validating: characters of one, two and four bytes (7 bytes) give
// 1 + 1 + 2 = 4.
size_t UIUploadMap::Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        units += b >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
    }
    return units;
}

void UIUploadMap::OnDestroyed() { life_->Cancel(); }

Task<bool> UIUploadMap::Upload() {
    if (store_ == nullptr || mapName_ == nullptr || uploading_) co_return false;
    const std::string name = mapName_->Text();
    const size_t length = Utf16Length(name);
    if (length < MinName || length > MaxName) {
        UISnackbar::Error(*this, "WrongLengthMapName");
        co_return false;
    }
    // Held in the coroutine's own frame, since life_ may be gone with the window after the await.
    const CancellationToken life = life_->Token();
    uploading_ = true;
    UIProgress::Show(*this);
    std::string data;
    if (lastPlayedData_) data = lastPlayedData_();
    const Server::Result result = co_await store_->Upload(name, std::move(data));
    // Must come before any member is touched again.
    if (life.IsCancellationRequested()) co_return false;
    // Cleared on failure too, so OK can retry.
    uploading_ = false;
    UIProgress::Hide(*this);
    if (result.status == 0) {
        Hide();
        UI::ShowScene<UIMapStore>(*this);
        UIMessageBox::Show(*this, T::Message::UploadCompleteMap());
        co_return true;
    }
    UISnackbar::Error(*this, result.status == 2 ? result.message : std::string("ServerError"));
    co_return false;
}

}  // namespace qv
