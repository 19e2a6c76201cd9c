// vellora-tool rtf2text [--encoding E] [FILE]: what a Rich Text paste of FILE
// (or standard input) inserts into an empty document of the encoding, as
// Save writes it; converted, pasted and written a block at a time.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/kept_bytes.h"
#include "document/rtf_to_text.h"
#include "framework/text/text_decoder.h"
#include "framework/text/unwritable_text.h"

namespace {
constexpr char kUsage[] = "rtf2text [--encoding latin1|big5|gb|sjis|ksc|proprietary|utf8] [FILE]";

// The converted text as Paste inserts it (up to its first NUL, without the
// control bytes InsertText drops), written with CR LF line ends as Save
// writes the document. False after an error line.
bool WritePastedText(LPCSTR lpszText, int nEncoding, CCliOutput& output) {
    CVelloraDoc doc;
    doc.SetEncoding(SHORT(nEncoding));
    doc.GetUndoHistory().Suspend(true);  // nothing here is undone
    doc.InsertText(lpszText);
    if (CountKeptBytes(lpszText) != 0 && !doc.m_hText) {
        CliError("not enough memory for the text");
        return false;
    }
    return CliWriteSavedText(doc, output);
}

// The characters a \u gave that the encoding cannot write: the paste keeps
// the Rich Text's own fallback for them (mostly '?'), and says so, naming
// the first few, as the editor does before a paste.
void ReportUnwritable(const std::u32string& lacking, int nEncoding, const char* encodingName) {
    constexpr size_t NAMED = 8;
    size_t nDistinct = 0;
    const std::u32string named = UnwritableCharacters(nEncoding, lacking, NAMED, &nDistinct);
    std::string names;
    for (char32_t c : named) {
        if (!names.empty())
            names += ' ';
        names += Utf8FromCodePoints(std::u32string_view(&c, 1));
    }
    if (nDistinct > named.size())
        names += " ...";
    CliError("%s cannot be written in %s: the Rich Text's fallback text stands in their place", names.c_str(),
             encodingName);
}

// A block at a time: the converter keeps its state between blocks, and
// each block's text is pasted and saved on its own; the paste of the whole
// text is those pieces one after the other, up to the first NUL.
bool StreamRtfToText(const char* file, int nEncoding, const char* encodingName) {
    CCliInput input;
    if (!input.Open(file))
        return false;
    CCliOutput output;
    if (!output.Open(nullptr))
        return false;
    std::vector<BYTE> in(CLI_BLOCK_SIZE);
    std::vector<char> text(2 * CLI_BLOCK_SIZE + 65);
    CRtfStream converter(nEncoding);
    std::u32string lacking;
    converter.CollectUnwritable(&lacking);
    bool bEnded = false;  // a NUL in the text ends the paste
    for (;;) {
        const long long got = input.Fill(in.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return false;
        const DWORD n = got > 0 ? converter.Convert(in.data(), DWORD(got), text.data())
                                : converter.End(text.data());
        if (!bEnded) {
            text[n] = '\0';
            bEnded = std::memchr(text.data(), 0, n) != nullptr;
            if (!WritePastedText(text.data(), nEncoding, output))
                return false;
        }
        if (got == 0)
            break;
    }
    if (!lacking.empty())
        ReportUnwritable(lacking, nEncoding, encodingName);
    return output.Commit();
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

    return StreamRtfToText(file, encoding, encodingText ? encodingText : "latin1") ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kRtf2TextCommand = {"rtf2text", kUsage, RunRtf2Text};
