// Option parsing shared by the subcommands: "--opt VALUE", "--opt=VALUE",
// "-o VALUE", "--" to end the options, at most one FILE ("-" is standard
// input).
#pragma once

enum class OptionMatch { NoMatch, Taken, MissingValue };

// If argv[*pi] is the option spelt `spelling` ("--name" or "-o"), stores its
// value (from "=VALUE" for long options, else from the next argument, which
// *pi then moves to).
OptionMatch TakeOptionValue(int argc, char** argv, int* pi, const char* spelling,
                            const char** pValue);

// argv[i] looks like an option (starts with '-' and is not just "-").
bool IsOptionLike(const char* arg);
