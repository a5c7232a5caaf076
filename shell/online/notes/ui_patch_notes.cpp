/*
 * Runs the patch-notes window: it decides whether to open by itself, fills in the notes and
 * estimates the height of their text. TryShow ends in Show, and OnShow starts ShowAsync for an
 * opening by either way. Both coroutines hold a weak pointer to life_ and test it after the notes
 * arrive, because the window can be destroyed during the fetch. An answer kept from TryShow's Load
 * serves ShowAsync as well.
 */
#include "shell/online/notes/ui_patch_notes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "mapdata/progress/progress.h"
#include "shell/online/notes/patch_notes.h"
#include "shell/shell_services.h"
#include "shell/ui_main.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

namespace {

// How wide a character is for its line height: Latin letters about half
// of it, the wide scripts (Hangul, CJK, full-width forms) all of it.
float Advance(char32_t c) {
    if (c >= 0x1100 && (c <= 0x11FF || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60))) {
        return 1.0f;
    }
    return 0.55f;
}

constexpr float LineSpacing = 1.2f;

}  // namespace

float UIPatchNotes::TextHeight(const std::string& text, float lineHeight, float width) {
    if (lineHeight <= 0.0f || width <= 0.0f) return 0.0f;
    int lines = 0;
    float line = 0.0f;
    bool any = false;
    // An empty line still counts as one. With line height 0.24 and width 3, 30 Latin letters
    // measure 30 * 0.55 * 0.24 = 3.96, and 3.96 / 3 rounds up to 2 lines.
    const auto endLine = [&] {
        lines += std::max(1, static_cast<int>(std::ceil(line * lineHeight / width)));
        line = 0.0f;
    };
    for (size_t i = 0; i < text.size();) {
        // The UTF-8 lead byte gives the length and the top bits. The bytes EA B0 80 start with
        // 0x0A and become 0x2B0, then 0xAC00, which Advance counts as a wide character.
        const auto lead = static_cast<uint8_t>(text[i]);
        char32_t c = lead;
        size_t bytes = 1;
        if (lead >= 0xF0) {
            bytes = 4;
            c = lead & 0x07u;
        } else if (lead >= 0xE0) {
            bytes = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            bytes = 2;
            c = lead & 0x1Fu;
        }
        for (size_t k = 1; k < bytes && i + k < text.size(); ++k) c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3Fu);
        i += bytes;
        any = true;
        if (c == U'\n') {
            endLine();
            continue;
        }
        line += Advance(c);
    }
    // Closes the last line, so "a\n" counts two lines, while an empty text keeps height 0.
    if (any) endLine();
    return static_cast<float>(lines) * lineHeight * LineSpacing;
}

Task<> UIPatchNotes::TryShow() {
    if (notes_ == nullptr) co_return;
    PatchNotes& notes = *notes_;
    if (notes.AppVersion() == notes.LastConfirm()) co_return;
    const CancellationToken token = cancel_.Token();
    const std::weak_ptr<int> alive = life_;
    const auto setUp = [this] {
        UI* ui = UI::Of(*this);
        return ui != nullptr && ui->IsDone();
    };
    co_await Tasks::WaitUntil(setUp, token);
    const auto onMainMenu = [this] {
        UI* ui = UI::Of(*this);
        return ui != nullptr && dynamic_cast<UIMain*>(ui->CurrentScene()) != nullptr;
    };
    if (!onMainMenu()) co_return;
    const ShellEnvironment* env = ShellServices::Find(Object());
    if (env == nullptr || env->progress == nullptr) co_return;
    // Confirming here also means that finishing world 1 later does not open the notes of this same
    // version.
    if (!env->progress->GetLevel(1, WorldOneLastLevel).isComplete()) {
        notes.Confirm();
        co_return;
    }
    co_await notes.Load();
    // The life test comes first because onMainMenu reads the window; the player may also have left
    // the menu during the fetch.
    if (alive.expired() || !onMainMenu()) co_return;
    // Without a successful answer LatestVersion is still "0.0.0", so a game at "1.4.0" compares as
    // 1 and the window stays closed.
    const std::optional<int> order = PatchNotes::CompareVersions(notes.AppVersion(), notes.LatestVersion());
    if (!order || *order > 0) co_return;
    shownByItself_ = true;
    Show(true);
}

void UIPatchNotes::OnShow() {
    UIProgress::Show(*this);
    ShowAsync().Forget();
}

Task<> UIPatchNotes::ShowAsync() {
    if (parts_.text != nullptr) parts_.text->SetText("");
    const std::weak_ptr<int> alive = life_;
    bool has = false;
    if (notes_ != nullptr) has = co_await notes_->Has();
    if (alive.expired()) co_return;
    // Taken down before the returns below, so the overlay does not outlast a window that closed
    // early.
    UIProgress::Hide(*this);
    if (!Object().ActiveSelf()) co_return;  // closed while the notes were on their way
    if (!has) {
        UISnackbar::Error(*this, notes_ != nullptr ? notes_->LastMessage() : std::string("ServerError"));
        Hide();
        co_return;
    }
    const std::string& text = notes_->Latest();
    if (parts_.text != nullptr) parts_.text->SetText(text);
    if (parts_.textRect != nullptr && parts_.text != nullptr) {
        RectLayout& rect = *parts_.textRect;
        // The laid-out width can still be 0, for which TextHeight would return 0; the size delta
        // stands in then.
        const float width = rect.Size().x > 0.0f ? rect.Size().x : rect.SizeDelta().x;
        rect.SetSizeDelta(Vec2{rect.SizeDelta().x, TextHeight(text, parts_.text->FontSize(), width)});
    }
    Tween();
    // Comes last, so an opening that failed or was closed early does not count as seen.
    notes_->Confirm();
}

}  // namespace qv
