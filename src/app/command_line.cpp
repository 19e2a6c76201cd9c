/*
 * Walks the arguments once and sorts them into options, Qt arguments and file names in a
 * CCommandLine. Help, version and the first error end the walk at once, so later arguments go
 * unread: "--help --bogus" gives HELP, while "--bogus --help" gives FAILED. The help and version
 * texts are returned as strings, not printed here.
 */
#include "app/command_line.h"

#include <cstring>

#include "res/version.h"

namespace {

// "--name VALUE" or "--name=VALUE": TRUE when argv[i] is the option; the
// value, and i moved past it. A missing value is an error.
bool TakeValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
               std::string& error) {
    const char* arg = argv[i];
    std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0)
        return false;
    if (arg[n] == '=') {
        value = arg + n + 1;
        return true;
    }
    // Only the beginning matched, as "--displayed" does for "--display", so this is another
    // option.
    if (arg[n] != '\0')
        return false;
    // Gives true although the value is missing, because the option was recognized: false would
    // send the caller on to its unknown-option branch, which would overwrite this message.
    if (i + 1 >= argc) {
        error = std::string("option '") + name + "' needs a value";
        return true;
    }
    value = argv[++i];
    return true;
}

}  // namespace

CCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CCommandLine cl;
    std::vector<std::string> files;
    bool bOptions = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone "-" counts as a file name, and so does everything after "--".
        if (bOptions && arg[0] == '-' && arg[1] != '\0') {
            std::string value;
            if (std::strcmp(arg, "--") == 0) {
                bOptions = false;
            } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                cl.m_action = CCommandLine::HELP;
                return cl;
            } else if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-V") == 0) {
                cl.m_action = CCommandLine::VERSION;
                return cl;
            } else if (TakeValue("--platform", argc, argv, i, value, cl.m_strError)) {
                // After a missing value this appends an empty one, but the error check below then
                // returns FAILED.
                cl.m_qtArgs.insert(cl.m_qtArgs.end(), {"-platform", value});
            } else if (TakeValue("--display", argc, argv, i, value, cl.m_strError)) {
                cl.m_qtArgs.insert(cl.m_qtArgs.end(), {"-display", value});
            } else {
                cl.m_strError = std::string("unknown option '") + arg + "'";
            }
            if (!cl.m_strError.empty()) {
                cl.m_action = CCommandLine::FAILED;
                return cl;
            }
            continue;
        }
        files.emplace_back(arg);
    }
    if (!files.empty()) {
        // With the files a, b and c, a is opened and m_ignored gets b and c.
        cl.m_strFile = files.front();
        cl.m_ignored.assign(files.begin() + 1, files.end());
    }
    return cl;
}

std::string CommandLineHelp() {
    return "usage: vellora [OPTION]... [FILE]\n"
           "Edit FILE (a new, empty document when it does not exist yet).\n"
           "\n"
           "  -h, --help           show this help and exit\n"
           "  -V, --version        show the version and exit\n"
           "      --platform NAME  the Qt platform to run on (xcb, wayland, offscreen, ...)\n"
           "      --display NAME   the X display to use\n"
           "      --               end of options: a FILE may start with '-'\n";
}

std::string CommandLineVersion() { return "vellora " VELLORA_VERSION_STRING "\n"; }
