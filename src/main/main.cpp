// The editor: the one application object run on the Qt backend, opening the
// file named on the command line (app/command_line.h).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/vellora_app.h"
#include "framework/i18n/message_language.h"
#include "framework/qt/qt_platform.h"
#include "framework/base/format_text.h"
#include "framework/i18n/translation.h"

namespace {

bool HasDisplay(const CCommandLine& cl) {
    if (!cl.m_qtArgs.empty())
        return true;  // --platform or --display named one
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

int Run(int argc, char** argv) {
    CCommandLine cl = ParseCommandLine(argc, argv);
    switch (cl.m_action) {
    case CCommandLine::HELP:
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    case CCommandLine::VERSION:
        std::fputs(CommandLineVersion().c_str(), stdout);
        return 0;
    case CCommandLine::FAILED:
        std::fprintf(stderr, "vellora: %s\n%s\n", cl.m_strError.c_str(), AfxTr("Try 'vellora --help'."));
        return 2;
    case CCommandLine::RUN:
        break;
    }
    if (!HasDisplay(cl)) {
        std::fprintf(stderr, "vellora: %s\n", AfxTr("no display; run it on a desktop, or under Xvfb: xvfb-run -a vellora"));
        return 1;
    }
    for (const std::string& name : cl.m_ignored)
        std::fprintf(stderr, "vellora: %s\n", FormatText(AfxTr("one document at a time; not opening '%1'"), {name}).c_str());

    // Qt reads its own options out of the arguments it is given: it gets the
    // program name and the platform options, never the user's file names.
    std::vector<std::string> qtArgs{argc > 0 ? argv[0] : "vellora"};
    qtArgs.insert(qtArgs.end(), cl.m_qtArgs.begin(), cl.m_qtArgs.end());
    std::vector<char*> qtArgv;
    for (std::string& s : qtArgs)
        qtArgv.push_back(s.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgs.size());

    theApp.SetStartupFile(cl.m_strFile);
    CQtPlatform platform(qtArgc, qtArgv.data());
    return AfxWinMain(theApp, platform);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit (ulimit -f) then fails with EFBIG,
    // which is reported as a full disk is, instead of killing the editor
    // with the unsaved text.
    std::signal(SIGXFSZ, SIG_IGN);
    // The user's language, before the first text is shown; let go before
    // the catalogue is.
    CMessageCatalogue catalogue;
    AfxInstallUserCatalogue(catalogue, "vellora");
    int nResult = Run(argc, argv);
    AfxSetCatalogue(nullptr, nullptr);
    return nResult;
}
