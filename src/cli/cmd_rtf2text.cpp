// vellora-tool rtf2text [FILE]: the plain text that Paste makes of Rich Text
// (FILE or standard input), as the converter gives it, without its NUL,
// converted as it is read.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/rtf_to_text.h"

namespace {
constexpr char kUsage[] = "rtf2text [FILE]";

// A block at a time: the converter keeps its state between blocks and
// stops at a NUL, as it does in a whole text.
bool StreamRtfToText(const char* file) {
    CCliInput input;
    if (!input.Open(file))
        return false;
    std::vector<BYTE> in(CLI_BLOCK_SIZE);
    std::vector<char> text(CLI_BLOCK_SIZE + 1);
    CCliOutput output;
    if (!output.Open(nullptr))
        return false;
    RtfScanState state;
    RtfScanBegin(state);
    for (;;) {
        const long long got = input.Fill(in.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return false;
        const BYTE nul = 0;
        const DWORD n = got > 0 ? RtfScanPiece(state, in.data(), DWORD(got), text.data())
                                : RtfScanPiece(state, &nul, 1, text.data());
        if (!output.Write(reinterpret_cast<const BYTE*>(text.data()), n))
            return false;
        if (got == 0)
            break;
    }
    return output.Commit();
}

int RunRtf2Text(int argc, char** argv) {
    const char* file;
    const int status = ParseCliArguments(argc, argv, kUsage, {}, &file);
    if (status >= 0)
        return status;

    return StreamRtfToText(file) ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kRtf2TextCommand = {"rtf2text", kUsage, RunRtf2Text};
