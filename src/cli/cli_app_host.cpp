#include "cli/cli_app_host.h"

#include "cli/cli_report.h"

namespace {
int g_nReports = 0;
}  // namespace

int CliHostReports() { return g_nReports; }

int CCliAppHost::MessageBox(const std::string& text, const std::string&, UINT) {
    // The editor's messages put the file name on a line of its own; here it
    // ends with a colon, and any further lines are joined by spaces.
    std::string line;
    bool bFirst = true;
    for (char c : text) {
        if (c != '\n') {
            line += c;
        } else if (bFirst) {
            line += ": ";
            bFirst = false;
        } else {
            line += ' ';
        }
    }
    CliError("%s", line.c_str());
    ++g_nReports;
    return IDOK;
}
