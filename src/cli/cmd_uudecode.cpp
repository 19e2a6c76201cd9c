// vellora-tool uudecode [-o OUT] [FILE]: decodes the first UUENCODED block
// of FILE (or standard input) to OUT, or to the "begin" line's name, without
// its folders, in the current folder.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"

namespace {
constexpr char kUsage[] = "uudecode [-o OUT|-] [FILE]";

// Finds the "begin" line and decodes what follows a block at a time, in
// memory that does not grow with the input; the output is opened only once
// there is a "begin" line. The input is read to its end, as a whole-file
// reader would, so that a program writing into a pipe is never cut off.
int StreamUudecode(const char* file, const char* out) {
    CCliInput input;
    if (!input.Open(file))
        return CLI_ERROR;
    std::vector<BYTE> in(CLI_BLOCK_SIZE), decoded(CLI_BLOCK_SIZE);
    UudecodeBeginScan scan;
    DWORD dataStart = 0;
    bool found = false;
    long long got;
    do {
        got = input.Fill(in.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return CLI_ERROR;
        found = UudecodeBeginStep(scan, in.data(), DWORD(got), &dataStart);
    } while (!found && got == CLI_BLOCK_SIZE);
    if (!found) {
        CliError("no \"begin\" line in %s", file && std::strcmp(file, "-") != 0 ? file : "standard input");
        return CLI_NOTHING_FOUND;
    }

    CCliOutput output;
    char safe[UUDECODE_NAME_SIZE];
    if (!out) {
        SafeFileName(scan.name, safe, sizeof safe);
        out = safe;
    }
    if (!output.Open(std::strcmp(out, "-") == 0 ? nullptr : out))
        return CLI_ERROR;
    UudecodeDataState state;
    const BYTE* piece = in.data() + dataStart;
    DWORD pieceLength = DWORD(got) - dataStart;
    for (;;) {
        if (state.step != UudecodeDataState::DONE) {
            const DWORD n = UudecodeDataStep(state, piece, pieceLength, decoded.data());
            if (!output.Write(decoded.data(), n))
                return CLI_ERROR;
        }
        if (got < CLI_BLOCK_SIZE)
            break;
        got = input.Fill(in.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return CLI_ERROR;
        piece = in.data();
        pieceLength = DWORD(got);
    }
    const DWORD n = UudecodeDataEnd(state, decoded.data());
    return output.Write(decoded.data(), n) && output.Commit() ? CLI_OK : CLI_ERROR;
}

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

    return StreamUudecode(file, out);
}
}  // namespace

const CliCommand kUudecodeCommand = {"uudecode", kUsage, RunUudecode};
