// vellora-tool uudecode [-o OUT] [FILE]: decodes the first UUENCODED block
// of FILE (or standard input) to OUT, or to the "begin" line's name, without
// its folders, in the current folder.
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
constexpr char kUsage[] = "uudecode [-o OUT|-] [FILE]";

int RunUudecode(int argc, char** argv) {
    const char* out = nullptr;
    const char* file;
    const int status =
        ParseCliArguments(argc, argv, kUsage, {{"-o", &out}, {"--output", &out}}, &file);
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
    char name[UUDECODE_NAME_SIZE];
    DWORD count = 0;
    HGLOBAL hDecoded = UudecodeToBlock(text, length, name, &count);
    // Without a block, tell a text without "begin" line from a lack of memory.
    BOOL found = hDecoded != nullptr;
    if (!found) {
        DWORD dataStart = 0;
        found = UudecodeFindBegin(text, length, name, &dataStart);
    }
    GlobalUnlock(hText);
    GlobalFree(hText);
    if (!found) {
        CliError("no \"begin\" line in %s", file && std::strcmp(file, "-") != 0 ? file : "standard input");
        return CLI_NOTHING_FOUND;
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
        char safe[UUDECODE_NAME_SIZE];
        if (!out) {
            SafeFileName(name, safe, sizeof safe);
            out = safe;
        }
        written = CliWriteFile(out, data, count);
    }
    GlobalUnlock(hDecoded);
    GlobalFree(hDecoded);
    return written ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kUudecodeCommand = {"uudecode", kUsage, RunUudecode};
