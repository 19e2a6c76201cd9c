// vellora-tool wrap --columns N [--encoding E] [--tab N] [FILE]: the text
// of FILE (or standard input) as the editor saves it after Insert CR/LF in a
// window N cells wide with Wrap Text on: every line as shown ends with a
// line break, paragraphs are separated by an empty line. The line breaks are
// written as the input's were (LF alone, or CR LF), as Save writes them.
//
// The lines are those the editor shows in a window measured by a cell font
// (every one-byte character one cell, every double-byte character two):
// CWrapStream makes them in one pass over each block as it is read, byte for
// byte what the editor's document and view give (the tests compare the two).
#include <string>
#include <vector>

#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/text/dbcs.h"
#include "tools/wrap_stream.h"

namespace {
constexpr char kUsage[] =
    "wrap --columns N [--encoding latin1|big5|gb|sjis|ksc|proprietary|utf8] [--tab N] [FILE]";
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

    CCliInput input;
    CCliOutput output;
    CLineEndsScan lineEnds;
    if (!input.Open(file) || !input.FollowLineEnds(&lineEnds) || !output.Open(nullptr))
        return CLI_ERROR;
    CCliLineEndsOutput saved(output, lineEnds);
    CWrapStream wrap(encoding, columns, tab, LineEnds::Lf);
    std::vector<BYTE> block(CLI_BLOCK_SIZE);
    std::string out;
    for (;;) {
        const long long got = input.Fill(block.data(), CLI_BLOCK_SIZE);
        if (got < 0)
            return CLI_ERROR;
        out.clear();
        if (got > 0)
            wrap.Put(block.data(), size_t(got), out);
        if (got < CLI_BLOCK_SIZE)
            wrap.Finish(out);
        if (!saved.Write(reinterpret_cast<const BYTE*>(out.data()), out.size()))
            return CLI_ERROR;
        if (got < CLI_BLOCK_SIZE)
            break;
    }
    return saved.Commit() ? CLI_OK : CLI_ERROR;
}
}  // namespace

const CliCommand kWrapCommand = {"wrap", kUsage, RunWrap};
