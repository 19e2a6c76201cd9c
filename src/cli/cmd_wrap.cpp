// vellora-tool wrap --columns N [--encoding E] [--tab N] [FILE]: the text
// of FILE (or standard input) as the editor saves it after Insert CR/LF in a
// window N cells wide with Wrap Text on: every line as shown ends with a
// line break, paragraphs are separated by an empty line.
//
// The editor's own document and view do the work, in a window measured by a
// cell font (every one-byte character one cell, every double-byte character
// two), so the lines are exactly those the editor would show.
#include <cstdio>
#include <cstring>

#include "cli/cell_window.h"
#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/dbcs.h"
#include "view/vellora_view.h"

namespace {
constexpr char kUsage[] =
    "wrap --columns N [--encoding latin1|big5|gb|sjis|ksc|proprietary] [--tab N] [FILE]";
// Rows of the window: they decide nothing about the lines.
constexpr int WINDOW_ROWS = 25;
constexpr int MAX_COLUMNS = 32767;  // widths are 16-bit
constexpr int MAX_TAB = 100;        // as the Tab Stop dialog allows

int RunWrap(int argc, char** argv) {
    const char* columnsText = nullptr;
    const char* encodingText = nullptr;
    const char* tabText = nullptr;
    const char* file;
    const int status = ParseCliArguments(
        argc, argv, kUsage,
        {{"--columns", &columnsText}, {"--encoding", &encodingText}, {"--tab", &tabText}}, &file);
    if (status >= 0)
        return status;

    int columns = 0;
    if (!columnsText) {
        CliUsageError("option --columns is required");
        return CLI_ERROR;
    }
    if (!CliParseNumber(columnsText, 1, MAX_COLUMNS, &columns)) {
        CliUsageError("--columns '%s' is not a number from 1 to %d", columnsText, MAX_COLUMNS);
        return CLI_ERROR;
    }
    int tab = 8;
    if (tabText && !CliParseNumber(tabText, 1, MAX_TAB, &tab)) {
        CliUsageError("--tab '%s' is not a number from 1 to %d", tabText, MAX_TAB);
        return CLI_ERROR;
    }
    int encoding = ENC_LATIN1;
    if (encodingText && (encoding = CliEncodingByName(encodingText)) < 0) {
        CliUsageError("--encoding '%s' is not one of %s", encodingText, kCliEncodingNames);
        return CLI_ERROR;
    }

    CVelloraDoc doc;
    doc.SetEncoding(SHORT(encoding));
    CCellWindow window(columns, WINDOW_ROWS);
    CVelloraView view;
    view.AttachHost(&window);
    view.SetDocument(&doc);
    view.m_nTabStop = SHORT(tab);
    view.m_bWrap = 1;
    view.OnInitialUpdate();

    // Loading sends HINT_REWRAP_ALL, on which the view wraps the whole text
    // to its window, as after File Open. The text goes through a piece of
    // whole lines at a time: each line wraps on its own, and no run of line
    // breaks crosses from one piece to the next, so every piece gives what
    // it gives inside the whole text.
    CCliLinePieces pieces;
    CCliOutput output;
    bool ok = pieces.Open(file) && output.Open(nullptr);
    HGLOBAL hPiece;
    DWORD dwLength;
    int next = 0;
    while (ok && (next = pieces.Next(&hPiece, &dwLength)) > 0) {
        view.m_bWrap = 1;  // Insert CR/LF turns it off
        ok = CliLoadBlock(doc, hPiece, dwLength);
        if (ok) {
            view.OnInsertCrlf();
            ok = CliWriteSavedText(doc, output);
        }
    }
    ok = ok && next == 0 && output.Commit();
    view.SetDocument(nullptr);
    view.AttachHost(nullptr);
    return ok ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kWrapCommand = {"wrap", kUsage, RunWrap};
