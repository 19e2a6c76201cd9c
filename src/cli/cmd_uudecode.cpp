// vellora-tool uudecode [-o OUT] [--force] [FILE]: decodes the first
// UUENCODED block of FILE (or standard input) to OUT, or to the "begin"
// line's name, without its folders, in the current folder. That name is not
// written over when it exists already, unless --force is given; a block cut
// off before its "end" line is an error, and nothing is written.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"

namespace {
constexpr char kUsage[] = "uudecode [-o OUT|-] [--force] [FILE]";

int RunUudecode(int argc, char** argv) {
    const char* out = nullptr;
    bool force = false;
    const char* file;
    const int status = ParseCliArguments(
        argc, argv, kUsage, {{"-o", &out}, {"--output", &out}, {"--force", nullptr, &force}}, &file);
    if (status >= 0)
        return status;
    if (out && !*out) {
        CliUsageError("option -o needs a file name");
        return CLI_ERROR;
    }

    DWORD length = 0;
    HGLOBAL hText = CliReadFile(file, &length);
    if (!hText)
        return CLI_ERROR;
    const BYTE* text = GlobalLock(hText);
    const char* shown = file && std::strcmp(file, "-") != 0 ? file : "standard input";
    char name[UUDECODE_NAME_SIZE];
    DWORD dataStart = 0;
    const BOOL found = UudecodeFindBegin(text, length, name, &dataStart);
    // A mail cut off in the middle would decode to the first part of the
    // file, and nothing would tell it from the whole.
    DWORD count = 0;
    const BOOL complete = found && UudecodeHasEndLine(text, length, dataStart, &count);
    HGLOBAL hDecoded = complete ? GlobalAlloc(GMEM_MOVEABLE, count ? count : 1) : nullptr;
    if (hDecoded) {
        UudecodeDataLines(text, length, dataStart, GlobalLock(hDecoded));
        GlobalUnlock(hDecoded);
    }
    GlobalUnlock(hText);
    GlobalFree(hText);
    if (!found) {
        CliError("no \"begin\" line in %s", shown);
        return CLI_NOTHING_FOUND;
    }
    if (!complete) {
        CliError("%s ends before the \"end\" line of its block: nothing written", shown);
        return CLI_ERROR;
    }
    if (!hDecoded) {
        CliError("not enough memory to decode");
        return CLI_ERROR;
    }

    const BYTE* data = GlobalLock(hDecoded);
    BOOL written;
    if (out && std::strcmp(out, "-") == 0) {
        written = CliWriteStdout(data, count);
    } else {
        // A name chosen by the block itself never replaces a file (nor a
        // link, nor a device) without --force; one given with -o does.
        char safe[UUDECODE_NAME_SIZE];
        const bool named = !out;
        if (named) {
            SafeFileName(name, safe, sizeof safe);
            out = safe;
        }
        struct stat st {};
        if (named && !force && lstat(out, &st) == 0) {
            CliError("'%s' exists already: nothing written (--force writes over it)", out);
            written = FALSE;
        } else {
            written = CliWriteFile(out, data, count, named && !force);
        }
    }
    GlobalUnlock(hDecoded);
    GlobalFree(hDecoded);
    return written ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kUudecodeCommand = {"uudecode", kUsage, RunUudecode};
