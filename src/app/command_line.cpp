/*
 * Turns argv into a CCommandLine in one left-to-right pass, and builds the help and version texts.
 * Help, version and the first error return at once, so the arguments after them are not looked at
 * and no file name is stored. Otherwise the names gathered on the way are split at the end into
 * the one to open and the ignored rest.
 */
#include "app/command_line.h"

#include <cstring>

#include "res/version.h"
#include "framework/base/format_text.h"
#include "framework/i18n/translation.h"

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
        // "--platform=" is accepted with an empty value and no error.
        value = arg + n + 1;
        return true;
    }
    // A longer word that merely begins with the name, such as "--platforms", is no match and ends
    // up as an unknown option.
    if (arg[n] != '\0')
        return false;
    if (i + 1 >= argc) {
        // TRUE without a value keeps the caller from trying the next option; its check of
        // m_strError then ends the parse.
        error = FormatText(AfxTr("option '%1' needs a value"), {name});
        return true;
    }
    // The next argument is taken whatever it looks like: "--platform --help" gives the value
    // "--help".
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
        // A lone "-" counts as a file name, and so does a second "--", since the first one clears
        // bOptions.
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
                cl.m_qtArgs.insert(cl.m_qtArgs.end(), {"-platform", value});
            } else if (TakeValue("--display", argc, argv, i, value, cl.m_strError)) {
                cl.m_qtArgs.insert(cl.m_qtArgs.end(), {"-display", value});
            } else {
                cl.m_strError = FormatText(AfxTr("unknown option '%1'"), {arg});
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
        // For "a b c", m_strFile is a and m_ignored holds b and c.
        cl.m_strFile = files.front();
        cl.m_ignored.assign(files.begin() + 1, files.end());
    }
    return cl;
}

std::string CommandLineHelp() {
    // A line at a time, so that a translation keeps the options' column.
    std::string help = std::string(AfxTr("usage: vellora [OPTION]... [FILE]")) + "\n" +
                       AfxTr("Edit FILE (a new, empty document when it does not exist yet).") + "\n\n";
    // N_ only marks these texts; the loop below translates them with AfxTr, while the padded
    // option column stays as written.
    const struct {
        const char* pszOption;
        const char* pszText;
    } options[] = {
        {"  -h, --help           ", N_("show this help and exit")},
        {"  -V, --version        ", N_("show the version and exit")},
        {"      --platform NAME  ", N_("the Qt platform to run on (xcb, wayland, offscreen, ...)")},
        {"      --display NAME   ", N_("the X display to use")},
        {"      --               ", N_("end of options: a FILE may start with '-'")},
    };
    for (const auto& o : options)
        help += std::string(o.pszOption) + AfxTr(o.pszText) + "\n";
    return help;
}

std::string CommandLineVersion() { return "vellora " VELLORA_VERSION_STRING "\n"; }
