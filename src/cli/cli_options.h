// Option parsing shared by the subcommands: "--opt VALUE", "--opt=VALUE",
// "-o VALUE", "--" to end the options, at most one FILE ("-" is standard
// input).
#pragma once
#include <initializer_list>

enum class OptionMatch { NoMatch, Taken, MissingValue };

// If argv[*pi] is the option spelt `spelling` ("--name" or "-o"), stores its
// value (from "=VALUE" for long options, else from the next argument, which
// *pi then moves to).
OptionMatch TakeOptionValue(int argc, char** argv, int* pi, const char* spelling,
                            const char** pValue);

// argv[i] looks like an option (starts with '-' and is not just "-").
bool IsOptionLike(const char* arg);

// An option that takes a value, and where the value goes; or, with pFlag in
// place of pValue, a switch without a value that sets *pFlag.
struct CliOption {
    const char* spelling;
    const char** pValue;
    bool* pFlag = nullptr;
};

// Reads a subcommand's arguments: the options given, --help or -h (prints
// the usage), "--", and at most one FILE into *pFile. Returns -1 when the
// command is to run, else the exit status (after the usage or an error line).
int ParseCliArguments(int argc, char** argv, const char* usage,
                      std::initializer_list<CliOption> options, const char** pFile);
