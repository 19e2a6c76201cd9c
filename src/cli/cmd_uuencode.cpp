// vellora-tool uuencode [--name NAME] [FILE]: the bytes UUENCODE From File
// inserts for FILE (or standard input), banner included, on standard output,
// read, encoded and written a block at a time.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "tools/file_title.h"
#include "tools/uuencode_buffer.h"

namespace {
constexpr char kUsage[] = "uuencode [--name NAME] [FILE]";

// Whole lines at a time: blocks of a multiple of the line's 45 bytes, so
// that every line but the last is full, as when the input is encoded at once.
constexpr DWORD BLOCK_BYTES = CLI_BLOCK_SIZE / UU_LINE_BYTES * UU_LINE_BYTES;

bool StreamUuencode(const char* file, const char* name) {
    CCliInput input;
    if (!input.Open(file))
        return false;
    std::vector<BYTE> in(BLOCK_BYTES);
    std::vector<BYTE> out(std::max(UuencodeLinesLength(BLOCK_BYTES),
                                   UuencodeHeadLength(DWORD(std::strlen(name)))));
    CCliOutput output;
    if (!output.Open(nullptr))
        return false;
    BYTE* end = UuencodeHead(out.data(), name);
    if (!output.Write(out.data(), DWORD(end - out.data())))
        return false;
    for (;;) {
        const long long got = input.Fill(in.data(), BLOCK_BYTES);
        if (got < 0)
            return false;
        end = UuencodeLines(out.data(), in.data(), DWORD(got));
        if (!output.Write(out.data(), DWORD(end - out.data())))
            return false;
        if (got < BLOCK_BYTES)
            break;
    }
    end = UuencodeTail(out.data());
    return output.Write(out.data(), DWORD(end - out.data())) && output.Commit();
}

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

    return StreamUuencode(fromStdin ? nullptr : file, name) ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kUuencodeCommand = {"uuencode", kUsage, RunUuencode};
