/*
 * Walks a subcommand's arguments once, left to right, storing values as pointers into argv, so
 * argv must outlive them. Arguments that look like options are tried against the table in order,
 * and TakeOptionValue advances the shared index when the value is the next argument. The first
 * error or help request ends the walk with an exit status.
 */
#include "cli/cli_options.h"

#include <cstdio>
#include <cstring>

#include "cli/cli_report.h"
#include "cli/commands.h"
#include "framework/i18n/translation.h"

OptionMatch TakeOptionValue(int argc, char** argv, int* pi, const char* spelling,
                            const char** pValue) {
    const char* arg = argv[*pi];
    const std::size_t n = std::strlen(spelling);
    if (std::strncmp(arg, spelling, n) != 0)
        return OptionMatch::NoMatch;
    // Only long spellings accept '=': "--from=big5" yields "big5" and "--from=" an empty value,
    // while "-o=x" does not match "-o".
    if (arg[n] == '=' && spelling[1] == '-') {
        *pValue = arg + n + 1;
        return OptionMatch::Taken;
    }
    if (arg[n] != '\0')
        return OptionMatch::NoMatch;
    // The next argument is taken whatever it looks like, so "--from --to" stores "--to" as the
    // value.
    if (*pi + 1 >= argc)
        return OptionMatch::MissingValue;
    *pValue = argv[++*pi];
    return OptionMatch::Taken;
}

bool IsOptionLike(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

int ParseCliArguments(int argc, char** argv, const char* usage,
                      std::initializer_list<CliOption> options, const char** pFile) {
    *pFile = nullptr;
    bool bOptions = true;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (bOptions && std::strcmp(arg, "--") == 0) {
            bOptions = false;
            continue;
        }
        // After "--" this test is skipped, so a name such as "-x" can be the FILE.
        if (bOptions && IsOptionLike(arg)) {
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                std::printf("%s vellora-tool %s\n%s", AfxTr("usage:"), usage, AfxTr(kCliExitStatusHelp));
                return CLI_OK;
            }
            bool bTaken = false;
            for (const CliOption& option : options) {
                if (option.pFlag) {
                    if (std::strcmp(arg, option.spelling) == 0) {
                        *option.pFlag = true;
                        bTaken = true;
                        break;
                    }
                    // A switch has no pValue to fill, so it must not reach TakeOptionValue;
                    // "--strict=1" therefore ends as an unknown option.
                    continue;
                }
                const OptionMatch match = TakeOptionValue(argc, argv, &i, option.spelling,
                                                          option.pValue);
                if (match == OptionMatch::MissingValue) {
                    CliUsageError("option %s needs a value", option.spelling);
                    return CLI_ERROR;
                }
                if (match == OptionMatch::Taken) {
                    bTaken = true;
                    break;
                }
            }
            if (bTaken)
                continue;
            CliUsageError("unknown option '%s'", arg);
            return CLI_ERROR;
        }
        // A non-null *pFile also records that a FILE was seen; it stays null when none is given.
        if (*pFile) {
            CliUsageError("more than one FILE ('%s' and '%s')", *pFile, arg);
            return CLI_ERROR;
        }
        *pFile = arg;
    }
    return -1;
}
