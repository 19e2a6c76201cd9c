// The editor: the one application object run on the Qt backend. The command
// line is not examined.
#include <cstdio>
#include <cstdlib>

#include "app/vellora_app.h"
#include "framework/qt/qt_platform.h"

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("vellora: no display; run it on a desktop, or under Xvfb: xvfb-run -a vellora\n",
                   stderr);
        return 1;
    }
    CQtPlatform platform(argc, argv);
    return AfxWinMain(theApp, platform);
}
