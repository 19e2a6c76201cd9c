// The editor's command line: `vellora [OPTION]... [FILE]`. Only the options
// below are taken; `--` ends them, so that a file whose name starts with a
// dash can be named. Qt sees none of the user's arguments: the two platform
// options are handed to it in Qt's own spelling, nothing else.
#pragma once
#include <string>
#include <vector>

struct CCommandLine {
    enum Action {
        RUN,      // start the editor (with m_strFile when one was named)
        HELP,     // print CommandLineHelp() and exit 0
        VERSION,  // print CommandLineVersion() and exit 0
        FAILED,   // print m_strError and the usage line, exit 2
    };
    Action m_action = RUN;
    std::string m_strFile;                // the file to open; empty: untitled
    std::vector<std::string> m_ignored;   // further files (one document at a time)
    std::vector<std::string> m_qtArgs;    // for Qt, after the program name
    std::string m_strError;
};

// argv[0] is the program name and is not examined.
CCommandLine ParseCommandLine(int argc, const char* const* argv);
std::string CommandLineHelp();
std::string CommandLineVersion();
