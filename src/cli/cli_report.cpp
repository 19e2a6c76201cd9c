#include "cli/cli_report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "framework/base/format_text.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"

namespace {
const char* g_command = nullptr;

void Report(const char* format, va_list args, bool usage) {
    char message[1024];
    // The format in the user's language: a translation keeps its
    // placeholders, in order (a test holds every catalogue to that).
    std::vsnprintf(message, sizeof message, AfxTr(format), args);
    std::string line = "vellora-tool";
    if (g_command) {
        line += ' ';
        line += g_command;
    }
    line += ": ";
    line += message;
    if (usage)
        line += g_command ? FormatText(AfxTr(" (see vellora-tool %1 --help)"), {g_command})
                          : std::string(AfxTr(" (see vellora-tool --help)"));
    // One line, whatever the message holds: a file name's control
    // characters are shown as escapes.
    line = ShownFileName(line);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}
}  // namespace

void CliSetCommand(const char* name) { g_command = name; }

void CliError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(format, args, false);
    va_end(args);
}

void CliUsageError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report(format, args, true);
    va_end(args);
}
