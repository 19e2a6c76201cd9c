// The subcommands of vellora-tool: each lives in its own cmd_<name>.cpp,
// parses its own arguments (those after its name) and gives the exit
// status; main.cpp lists them.
#pragma once
#include "framework/i18n/translation.h"

// Exit statuses.
constexpr int CLI_OK = 0;
constexpr int CLI_NOTHING_FOUND = 1;  // uudecode: no "begin" line
constexpr int CLI_ERROR = 2;          // unreadable input, bad option, write failure
constexpr int CLI_REPLACED = 3;       // convert: characters without a form were replaced

// The exit statuses as --help tells them.
constexpr char kCliExitStatusHelp[] =
    N_("exit status: 0 done; 1 uudecode found no \"begin\" line (nothing written);\n"
       "  2 an error (one line on standard error; nothing written half);\n"
       "  3 convert wrote characters the target lacks as the replacement (each listed\n"
       "  on standard error as line:column U+XXXX, the first 20, then their count)\n");

struct CliCommand {
    const char* name;
    const char* usage;  // one line, after "vellora-tool "
    int (*run)(int argc, char** argv);
};

extern const CliCommand kUuencodeCommand;
extern const CliCommand kUudecodeCommand;
extern const CliCommand kRtf2TextCommand;
extern const CliCommand kWrapCommand;
extern const CliCommand kUnwrapCommand;
extern const CliCommand kDetectCommand;
extern const CliCommand kConvertCommand;
