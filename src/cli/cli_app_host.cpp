#include "cli/cli_app_host.h"

#include "cli/cli_report.h"

namespace {
int g_nReports = 0;
}  // namespace

int CliHostReports() { return g_nReports; }

int CCliAppHost::MessageBox(const std::string& text, const std::string&, UINT) {
    // The editor's messages put the file name on a line of its own; here the
    // lines are joined by spaces.
    std::string line = text;
    for (char& c : line) {
        if (c == '\n')
            c = ' ';
    }
    CliError("%s", line.c_str());
    ++g_nReports;
    return IDOK;
}
