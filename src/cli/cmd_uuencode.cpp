// vellora-tool uuencode [--name NAME] [FILE]: the bytes UUENCODE From File
// inserts for FILE (or standard input), banner included, on standard output.
#include <cstdio>
#include <cstring>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "tools/file_title.h"
#include "tools/uuencode_buffer.h"

namespace {
constexpr char kUsage[] = "uuencode [--name NAME] [FILE]";

int RunUuencode(int argc, char** argv) {
    const char* name = nullptr;
    const char* file;
    const int status = ParseCliArguments(argc, argv, kUsage, {{"--name", &name}}, &file);
    if (status >= 0)
        return status;
    // A line break in the name would end the "begin" line early and turn the
    // rest of the name into a data line.
    if (name && std::strpbrk(name, "\r\n")) {
        CliUsageError("the name must not hold a line break");
        return CLI_ERROR;
    }
    // A blank name leaves the "begin" line without one: no decoder would
    // find the block.
    if (name && name[std::strspn(name, " \t\v\f")] == '\0') {
        CliUsageError("the name must not be empty or blank");
        return CLI_ERROR;
    }

    char title[FILE_TITLE_SIZE];
    const bool fromStdin = !file || std::strcmp(file, "-") == 0;
    if (!name) {
        if (fromStdin)
            std::strcpy(title, "unknown");
        else
            GetUuencodeFileName(file, title);
        name = title;
    }

    DWORD length = 0;
    HGLOBAL hInput = CliReadFile(fromStdin ? nullptr : file, &length);
    if (!hInput)
        return CLI_ERROR;
    DWORD encodedLength = 0;
    HGLOBAL hEncoded = UuencodeBuffer(GlobalLock(hInput), length, name, &encodedLength);
    GlobalUnlock(hInput);
    GlobalFree(hInput);
    if (!hEncoded) {
        CliError("not enough memory to encode %u bytes", length);
        return CLI_ERROR;
    }
    const BOOL written = CliWriteStdout(GlobalLock(hEncoded), encodedLength);
    GlobalUnlock(hEncoded);
    GlobalFree(hEncoded);
    return written ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kUuencodeCommand = {"uuencode", kUsage, RunUuencode};
