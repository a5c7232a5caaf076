#pragma once
// The menus on a headless shell: the main menu, the world list, the level
// list, the options window, the snackbar and the dimmer under the
// interface root with its manager, the texts in English, and the cues the
// session asks for recorded.
#include <string>
#include <vector>

#include "fx/fx_event_sink.h"
#include "shell/build_ui_level.h"
#include "shell/build_ui_main.h"
#include "shell/build_ui_options.h"
#include "shell/build_ui_world.h"
#include "shell/testing/shell_fixture.h"
#include "shell/ui_level.h"
#include "shell/ui_main.h"
#include "shell/ui_options.h"
#include "shell/ui_world.h"
#include "ui/localize/localize.h"
#include "ui/nav/build_ui_background.h"
#include "ui/nav/ui.h"
#include "ui/widgets/build_ui_snackbar.h"

namespace qv::test {

class CueRecorder : public IFxEventSink {
public:
    void OnEffectShown(std::string_view, Vec2) override {}
    void OnCueRequested(std::string_view name) override { cues.emplace_back(name); }
    std::vector<std::string> cues;
};

struct MenusFixture : ShellFixture {
    CueRecorder cues;
    UIMain* main = nullptr;
    UIWorld* world = nullptr;
    UILevel* level = nullptr;
    UIOptions* options = nullptr;
    UI* ui = nullptr;

    explicit MenusFixture(int width = 1280, int height = 720) : ShellFixture({}, width, height) {
        Localize::SetCurrentLanguage("English");
        Session().Context().SetFxEvents(&cues);
        main = &BuildUIMain(Root(), Env());
        world = &BuildUIWorld(Root(), Env());
        level = &BuildUILevel(Root(), Env());
        options = &BuildUIOptions(Root(), Env());
        BuildUIBackground(Root());
        BuildUISnackbar(Root(), Env().uiAtlas, Localize::Default());
        ui = &Root().AddComponent<UI>();
        ui->Setup();
        Start();
        cues.cues.clear();
    }
    ~MenusFixture() {
        Session().Context().SetFxEvents(nullptr);
        Localize::SetCurrentLanguage("English");
    }
    int ButtonCues() const {
        int n = 0;
        for (const std::string& c : cues.cues) n += c == "Button" ? 1 : 0;
        return n;
    }
};

}  // namespace qv::test
