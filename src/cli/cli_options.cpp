#include "cli/cli_options.h"

#include <cstring>

OptionMatch TakeOptionValue(int argc, char** argv, int* pi, const char* spelling,
                            const char** pValue) {
    const char* arg = argv[*pi];
    const std::size_t n = std::strlen(spelling);
    if (std::strncmp(arg, spelling, n) != 0)
        return OptionMatch::NoMatch;
    if (arg[n] == '=' && spelling[1] == '-') {
        *pValue = arg + n + 1;
        return OptionMatch::Taken;
    }
    if (arg[n] != '\0')
        return OptionMatch::NoMatch;
    if (*pi + 1 >= argc)
        return OptionMatch::MissingValue;
    *pValue = argv[++*pi];
    return OptionMatch::Taken;
}

bool IsOptionLike(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }
