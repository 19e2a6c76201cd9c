// Error lines of vellora-tool: one line on standard error,
// "vellora-tool <command>: <message>".
#pragma once

// The subcommand named in front of every message from now on.
void CliSetCommand(const char* name);

void CliError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "unknown option" and similar: the message plus a pointer to --help.
void CliUsageError(const char* format, ...) __attribute__((format(printf, 1, 2)));
