// vellora-tool rtf2text [FILE]: the plain text that Paste makes of Rich Text
// (FILE or standard input), as the converter gives it, without its NUL.
#include <cstdio>
#include <cstring>

#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/rtf_to_text.h"

namespace {
constexpr char kUsage[] = "rtf2text [FILE]";

int RunRtf2Text(int argc, char** argv) {
    const char* file;
    const int status = ParseCliArguments(argc, argv, kUsage, {}, &file);
    if (status >= 0)
        return status;

    DWORD length = 0;
    HGLOBAL hInput = CliReadFile(file, &length);
    if (!hInput)
        return CLI_ERROR;
    // The converter reads up to a NUL, as from the clipboard.
    HGLOBAL hRtf = length < 0xFFFFFFFFu ? GlobalReAlloc(hInput, length + 1, GMEM_MOVEABLE) : nullptr;
    if (!hRtf) {
        GlobalFree(hInput);
        CliError("not enough memory to convert %u bytes", length);
        return CLI_ERROR;
    }
    LPSTR rtf = reinterpret_cast<LPSTR>(GlobalLock(hRtf));
    rtf[length] = '\0';

    const DWORD count = RtfToText(rtf, nullptr);  // the NUL included
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, count);
    BOOL written = FALSE;
    if (hText) {
        LPSTR text = reinterpret_cast<LPSTR>(GlobalLock(hText));
        RtfToText(rtf, text);
        written = CliWriteStdout(reinterpret_cast<const BYTE*>(text), count - 1);
        GlobalUnlock(hText);
        GlobalFree(hText);
    } else {
        CliError("not enough memory for %u bytes of text", count);
    }
    GlobalUnlock(hRtf);
    GlobalFree(hRtf);
    return written ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kRtf2TextCommand = {"rtf2text", kUsage, RunRtf2Text};
