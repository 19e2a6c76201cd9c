// vellora-tool rtf2text [--encoding E] [FILE]: what a Rich Text paste of FILE
// (or standard input) inserts into an empty document of the encoding, as
// Save writes it.
#include <cstdio>
#include <cstring>

#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "document/rtf_to_text.h"

namespace {
constexpr char kUsage[] = "rtf2text [--encoding latin1|big5|gb|sjis|ksc|proprietary] [FILE]";

// The converted text as Paste inserts it (up to its first NUL, without the
// control bytes InsertText drops), written with CR LF line ends as Save
// writes the document. False after an error line.
bool WritePastedText(LPCSTR lpszText, int nEncoding) {
    CVelloraDoc doc;
    doc.SetEncoding(SHORT(nEncoding));
    doc.InsertText(lpszText);
    bool bKept = false;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(lpszText); *p && !bKept; ++p)
        bKept = *p >= 0x20 || *p == '\t' || *p == '\n';
    if (bKept && !doc.m_hText) {
        CliError("not enough memory for the text");
        return false;
    }
    return CliWriteSavedText(doc);
}

int RunRtf2Text(int argc, char** argv) {
    const char* encodingText = nullptr;
    const char* file;
    const int status =
        ParseCliArguments(argc, argv, kUsage, {{"--encoding", &encodingText}}, &file);
    if (status >= 0)
        return status;
    int encoding = ENC_LATIN1;
    if (encodingText && (encoding = CliEncodingByName(encodingText)) < 0) {
        CliUsageError("--encoding '%s' is not one of %s", encodingText, kCliEncodingNames);
        return CLI_ERROR;
    }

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

    const DWORD count = RtfToText(rtf, nullptr, encoding);  // the NUL included
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, count);
    bool written = false;
    if (hText) {
        LPSTR text = reinterpret_cast<LPSTR>(GlobalLock(hText));
        RtfToText(rtf, text, encoding);
        GlobalUnlock(hRtf);
        hRtf = GlobalFree(hRtf);
        written = WritePastedText(text, encoding);
        GlobalUnlock(hText);
        GlobalFree(hText);
    } else {
        CliError("not enough memory for %u bytes of text", count);
    }
    if (hRtf) {
        GlobalUnlock(hRtf);
        GlobalFree(hRtf);
    }
    return written ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kRtf2TextCommand = {"rtf2text", kUsage, RunRtf2Text};
