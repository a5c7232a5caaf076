#pragma once
// The device's clipboard and text input as the interface's text fields see
// them: adapters from the toolkit's two small interfaces onto the game's
// platform (the desktop's system clipboard and input method).
#include <string>
#include <string_view>

#include "game/game_platform.h"
#include "ui/toolkit/clipboard.h"
#include "ui/toolkit/text_input_host.h"

namespace qv {

class PlatformClipboard final : public IClipboard {
public:
    explicit PlatformClipboard(IGamePlatform& platform) : platform_(&platform) {}
    std::string GetText() const override { return platform_->GetClipboardText(); }
    void SetText(std::string_view utf8) override { platform_->SetClipboardText(utf8); }

private:
    IGamePlatform* platform_;
};

class PlatformTextInput final : public ITextInputHost {
public:
    explicit PlatformTextInput(IGamePlatform& platform) : platform_(&platform) {}
    void StartTextInput(const Rect& screenRect) override { platform_->StartTextInput(screenRect); }
    void StopTextInput() override { platform_->StopTextInput(); }

private:
    IGamePlatform* platform_;
};

}  // namespace qv
