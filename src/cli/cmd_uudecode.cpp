// vellora-tool uudecode [-o OUT] [--force] [FILE]: decodes the first
// UUENCODED block of FILE (or standard input) to OUT, or to the "begin"
// line's name, without its folders, in the current folder. That name is not
// written over when it exists already, unless --force is given; a block cut
// off before its "end" line is an error, and nothing is written.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/files/save_file.h"
#include "framework/i18n/translation.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"

namespace {
constexpr char kUsage[] = "uudecode [-o OUT|-] [--force] [FILE]";

// CUT_IN_LINE: the input ended inside a data line; CUT: the data lines
// ended, or the input did after a whole line, without the "end" line.
enum class Pass { NO_BEGIN, CUT, CUT_IN_LINE, WHOLE, FAILED };

// The blocks a pass reads into (when the input is not mapped) and decodes
// into, made once for both passes and touched only where used.
struct PassBuffers {
    std::unique_ptr<BYTE[]> in{new BYTE[CLI_BLOCK_SIZE]};
    std::unique_ptr<BYTE[]> decoded{new BYTE[CLI_BLOCK_SIZE]};
};

// One pass over the input: finds the "begin" line, asks Open for the output
// (false: an error line was given; *ppOutput nullptr: decode and write
// nothing), and decodes what follows a piece at a time, in memory that does
// not grow with the input. The input is read to its end, as a whole-file
// reader would, so that a program writing into a pipe is never cut off.
Pass DecodePass(CCliInput& input, PassBuffers& buffers, UudecodeBeginScan& scan,
                const std::function<bool(CCliOutput** ppOutput)>& Open) {
    scan = UudecodeBeginScan();
    const BYTE* piece = nullptr;
    DWORD dataStart = 0;
    BOOL found = FALSE;
    long long got;
    do {
        if ((got = input.NextPiece(&piece, buffers.in.get(), CLI_BLOCK_SIZE)) < 0 ||
            !input.Guarded([&] { found = UudecodeBeginStep(scan, piece, DWORD(got), &dataStart); }))
            return Pass::FAILED;
    } while (!found && got > 0);
    if (!found)
        return Pass::NO_BEGIN;
    CCliOutput* pOutput = nullptr;
    if (!Open(&pOutput))
        return Pass::FAILED;
    BYTE* decoded = pOutput ? buffers.decoded.get() : nullptr;
    UudecodeDataState state;
    UudecodeEndScan end;
    piece += dataStart;
    DWORD pieceLength = DWORD(got) - dataStart;
    for (;;) {
        DWORD n = 0;
        if (!input.Guarded([&] {
                if (state.step != UudecodeDataState::DONE) {
                    n = UudecodeDataStep(state, piece, pieceLength, decoded);
                    if (state.step == UudecodeDataState::DONE) {
                        if (!state.stopAtLineStart)
                            end.step = UudecodeEndScan::TRAILING;
                        UudecodeEndStep(end, piece + state.stop, pieceLength - state.stop);
                    }
                } else {
                    UudecodeEndStep(end, piece, pieceLength);
                }
            }))
            return Pass::FAILED;
        if (pOutput && !pOutput->Write(decoded, n))
            return Pass::FAILED;
        if ((got = input.NextPiece(&piece, buffers.in.get(), CLI_BLOCK_SIZE)) < 0)
            return Pass::FAILED;
        if (got == 0)
            break;
        pieceLength = DWORD(got);
    }
    // A mail cut off in the middle would decode to the first part of the
    // file, and nothing would tell it from the whole.
    if (state.step == UudecodeDataState::DONE)
        return UudecodeEndFound(end) ? Pass::WHOLE : Pass::CUT;
    const bool bInLine = state.step != UudecodeDataState::DATA || state.p != state.k;
    return bInLine ? Pass::CUT_IN_LINE : Pass::CUT;
}

// A block cut off before its "end" line is an error and nothing is written:
// a file goes through CSaveFile and is dropped. Standard output (-o -, or
// /dev/stdout and its other names) is written only once the block is known
// to be whole: a regular file is read twice, first to find the end and then
// to decode; any other input has the output held (CHeldOutput) until the
// end is seen, as has a pipe or a device named with -o.
int StreamUudecode(const char* file, const char* out, bool force) {
    CCliInput input;
    if (!input.Open(file))
        return CLI_ERROR;
    const char* shown = file && std::strcmp(file, "-") != 0 ? file : AfxTr("standard input");

    // A name chosen by the block itself never replaces a file (nor a link,
    // nor a device) without --force; one given with -o does. That is told
    // once the block is known to be whole.
    CCliOutput output;
    char safe[UUDECODE_NAME_SIZE];
    const char* target = out;
    bool refused = false;
    UudecodeBeginScan scan;
    auto OpenOutput = [&](bool bHold, CCliOutput** ppOutput) {
        const bool named = !out;
        if (named) {
            SafeFileName(scan.name, safe, sizeof safe);
            target = safe;
        }
        struct stat st {};
        refused = named && !force && lstat(target, &st) == 0;
        if (refused)
            return true;
        // Only -o names standard output: a block named "-" makes a file "-".
        const bool toStdout = !named && CliIsStandardOutputName(target);
        if (!output.Open(toStdout ? nullptr : target, named && !force ? CSaveFile::modeNoReplace : 0, bHold))
            return false;
        *ppOutput = &output;
        return true;
    };
    // A regular file is mapped rather than read: a pass then copies none of
    // it, and the second pass finds it where the first left it.
    PassBuffers buffers;
    Pass pass;
    if (out && CliIsStandardOutputName(out) && input.Rewind()) {
        input.Map();
        pass = DecodePass(input, buffers, scan, [](CCliOutput**) { return true; });
        if (pass == Pass::WHOLE) {
            pass = input.Rewind() ? DecodePass(input, buffers, scan,
                                               [&](CCliOutput** pp) { return OpenOutput(false, pp); })
                                  : Pass::FAILED;
        }
    } else {
        input.Map();
        pass = DecodePass(input, buffers, scan, [&](CCliOutput** pp) { return OpenOutput(true, pp); });
    }
    switch (pass) {
    case Pass::FAILED: return CLI_ERROR;
    case Pass::NO_BEGIN: CliError("%s: no \"begin\" line", shown); return CLI_NOTHING_FOUND;
    case Pass::CUT:
        output.Abort();
        CliError("%s: no \"end\" line after the data: nothing written", shown);
        return CLI_ERROR;
    case Pass::CUT_IN_LINE:
        output.Abort();
        CliError("%s: the block ends inside a data line, before its \"end\" line: nothing written", shown);
        return CLI_ERROR;
    case Pass::WHOLE: break;
    }
    if (refused) {
        CliError("'%s' exists already: nothing written (--force writes over it)", target);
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
