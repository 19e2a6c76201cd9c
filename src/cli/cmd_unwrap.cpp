// vellora-tool unwrap [--encoding E] [FILE]: the text of FILE (or standard
// input) as the editor saves it after Delete CR/LF, without the re-wrap
// (soft breaks are never saved): in every run of line breaks the first one
// goes, so lines of a paragraph join and an empty line between paragraphs
// becomes one paragraph break. The line breaks are written as the input's
// were (LF alone, or CR LF), as Save writes them.
#include <cstdio>
#include <cstring>

#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/text/dbcs.h"

namespace {
constexpr char kUsage[] = "unwrap [--encoding latin1|big5|gb|sjis|ksc|proprietary|utf8] [FILE]";

int RunUnwrap(int argc, char** argv) {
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

    // The walk pairs no bytes, but the document keeps the encoding as the
    // editor would.
    CVelloraDoc doc;
    doc.SetEncoding(SHORT(encoding));
    doc.GetUndoHistory().Suspend(true);  // nothing here is undone
    // A piece at a time, in memory that does not grow with the input: the
    // walk removes the first line break of every run, so each piece gives
    // what it gives within the whole text, except that a piece beginning
    // inside a run takes that run's first break for its own: it is put back.
    CCliKeptPieces pieces;
    CCliOutput output;
    if (!pieces.Open(file) || !output.Open(nullptr))
        return CLI_ERROR;
    // The line breaks go out as the input's were: the text is written with
    // LF alone, which the output makes CR LF unless every line break of the
    // input was LF alone.
    CLineEndsScan lineEnds;
    if (!pieces.FollowLineEnds(&lineEnds))
        return CLI_ERROR;
    doc.SetLineEnds(LineEnds::Lf);
    CCliLineEndsOutput saved(output, lineEnds);
    static const BYTE kSavedLf[] = {'\n'};
    HGLOBAL hPiece;
    DWORD dwLength;
    bool bInRun = false;
    int next;
    while ((next = pieces.Next(&hPiece, &dwLength, &bInRun)) > 0) {
        if (bInRun && !saved.Write(kSavedLf, sizeof kSavedLf))
            return CLI_ERROR;
        if (!CliLoadBlock(doc, hPiece, dwLength))
            return CLI_ERROR;
        DWORD dwAnchor = 0;
        doc.DeleteCrlfAll(dwAnchor);
        if (!CliWriteSavedText(doc, saved))
            return CLI_ERROR;
    }
    return next == 0 && saved.Commit() ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kUnwrapCommand = {"unwrap", kUsage, RunUnwrap};
