// vellora-tool uudecode [-o OUT] [--force] [FILE]: decodes the first
// UUENCODED block of FILE (or standard input) to OUT, or to the "begin"
// line's name, without its folders, in the current folder. That name is not
// written over when it exists already, unless --force is given; a block cut
// off before its "end" line is an error, and nothing is written.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/save_file.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"

namespace {
constexpr char kUsage[] = "uudecode [-o OUT|-] [--force] [FILE]";

// Finds the "begin" line and decodes what follows a block at a time, in
// memory that does not grow with the input. The input is read to its end,
// as a whole-file reader would, so that a program writing into a pipe is
// never cut off. A block cut off before its "end" line is an error and
// nothing is written: a file goes through CSaveFile and is dropped, and
// standard output is held in a temporary file until the end is seen.
int StreamUudecode(const char* file, const char* out, bool force) {
    CCliInput input;
    if (!input.Open(file))
        return CLI_ERROR;
    const char* shown = file && std::strcmp(file, "-") != 0 ? file : "standard input";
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
        CliError("no \"begin\" line in %s", shown);
        return CLI_NOTHING_FOUND;
    }

    // A name chosen by the block itself never replaces a file (nor a link,
    // nor a device) without --force; one given with -o does. That is told
    // once the block is known to be whole.
    CCliOutput output;
    char safe[UUDECODE_NAME_SIZE];
    const bool named = !out;
    if (named) {
        SafeFileName(scan.name, safe, sizeof safe);
        out = safe;
    }
    struct stat st {};
    const bool refused = named && !force && lstat(out, &st) == 0;
    if (!refused) {
        const bool toStdout = std::strcmp(out, "-") == 0;
        if (!output.Open(toStdout ? nullptr : out, named && !force ? CSaveFile::modeNoReplace : 0,
                         toStdout))
            return CLI_ERROR;
    }
    UudecodeDataState state;
    UudecodeEndScan end;
    const BYTE* piece = in.data() + dataStart;
    DWORD pieceLength = DWORD(got) - dataStart;
    for (;;) {
        if (state.step != UudecodeDataState::DONE) {
            const DWORD n = UudecodeDataStep(state, piece, pieceLength, refused ? nullptr : decoded.data());
            if (!refused && !output.Write(decoded.data(), n))
                return CLI_ERROR;
            if (state.step == UudecodeDataState::DONE)
                UudecodeEndStep(end, piece + state.stop, pieceLength - state.stop);
        } else {
            UudecodeEndStep(end, piece, pieceLength);
        }
        if (got < CLI_BLOCK_SIZE)
            break;
        got = input.Fill(in.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return CLI_ERROR;
        piece = in.data();
        pieceLength = DWORD(got);
    }
    // A mail cut off in the middle would decode to the first part of the
    // file, and nothing would tell it from the whole.
    if (state.step != UudecodeDataState::DONE || !UudecodeEndFound(end)) {
        output.Abort();
        CliError("%s ends before the \"end\" line of its block: nothing written", shown);
        return CLI_ERROR;
    }
    if (refused) {
        CliError("'%s' exists already: nothing written (--force writes over it)", out);
        return CLI_ERROR;
    }
    return output.Commit() ? CLI_OK : CLI_ERROR;
}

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

    return StreamUudecode(file, out, force);
}
}  // namespace

const CliCommand kUudecodeCommand = {"uudecode", kUsage, RunUudecode};
