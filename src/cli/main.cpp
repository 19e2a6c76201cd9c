// vellora-tool COMMAND [ARGS]: finds the subcommand and hands it the
// arguments after its name.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli/cli_app_host.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "framework/i18n/message_language.h"
#include "framework/i18n/translation.h"

namespace {
const CliCommand* const kCommands[] = {
    &kUuencodeCommand,
    &kUudecodeCommand,
    &kRtf2TextCommand,
    &kWrapCommand,
    &kUnwrapCommand,
    &kDetectCommand,
    &kConvertCommand,
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "%s\n", AfxTr("usage:"));
    for (const CliCommand* command : kCommands)
        std::fprintf(to, "  vellora-tool %s\n", command->usage);
    std::fputs(AfxTr(kCliExitStatusHelp), to);
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        CliUsageError("no command given");
        return CLI_ERROR;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintUsage(stdout);
        return CLI_OK;
    }
    for (const CliCommand* command : kCommands) {
        if (std::strcmp(name, command->name) == 0) {
            CliSetCommand(command->name);
            // The editor's file routines report through the app host: one
            // line on standard error, never a message box. The host is let
            // go before it is destroyed with this frame.
            CCliAppHost host;
            AfxSetHost(&host);
            int status = command->run(argc - 2, argv + 2);
            AfxSetHost(nullptr);
            return status;
        }
    }
    CliUsageError("unknown command '%s'", name);
    return CLI_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit fails with EFBIG, reported with the
    // exit status of an error, the target kept, instead of a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    // The user's language, before the first text is shown; let go before
    // the catalogue is.
    CMessageCatalogue catalogue;
    AfxInstallUserCatalogue(catalogue, "vellora");
    int nResult = Run(argc, argv);
    AfxSetCatalogue(nullptr, nullptr);
    return nResult;
}
