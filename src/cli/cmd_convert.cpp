// vellora-tool convert --from E --to E [--replace C] [--strict] [FILE]: the
// text of FILE (or standard input) in another encoding, a block at a time.
// E is one of the editor's encodings (latin1, big5, ...) or any character
// set iconv knows (ISO-2022-JP, EUC-JP, GB18030, UTF-16, ...). Characters
// the target lacks are written as the replacement and listed on standard
// error; bytes that are no character of the source are written unchanged.
#include <cstdio>
#include <string>

#include "cli/cli_document.h"
#include "cli/cli_options.h"
#include "cli/cli_report.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"

namespace {
constexpr char kUsage[] =
    "convert --from E --to E [--replace C] [--strict] [FILE]  "
    "(E: latin1|big5|gb|sjis|ksc|proprietary|utf8 or an iconv character set)";
// How many characters without a form are listed one by one.
constexpr size_t kListed = 20;

bool CharsetByName(const char* name, TextCharset* pCharset) {
    const int nEncoding = CliEncodingByName(name);
    if (nEncoding >= 0) {
        *pCharset = TextCharset::Encoding(nEncoding);
        return true;
    }
    if (!IsKnownCharsetName(name))
        return false;
    *pCharset = TextCharset::Named(name);
    return true;
}

// The characters without a form, one line each, then their count.
void ReportLoss(const ConversionAccount& account, const char* to, bool bStrict) {
    for (const ConversionLoss& loss : account.unwritable)
        std::fprintf(stderr, "%llu:%llu U+%04X\n", loss.nLine, loss.nColumn, unsigned(loss.ch));
    if (bStrict)
        CliError("%llu characters have no form in %s: nothing written", account.nUnwritable, to);
    else
        CliError("%llu characters have no form in %s: written as the replacement",
                 account.nUnwritable, to);
}

int RunConvert(int argc, char** argv) {
    const char* fromText = nullptr;
    const char* toText = nullptr;
    const char* replaceText = nullptr;
    bool bStrict = false;
    const char* file;
    const int status = ParseCliArguments(
        argc, argv, kUsage,
        {{"--from", &fromText}, {"--to", &toText}, {"--replace", &replaceText},
         {"--strict", nullptr, &bStrict}},
        &file);
    if (status >= 0)
        return status;
    if (!fromText || !toText) {
        CliUsageError("--from and --to are both needed");
        return CLI_ERROR;
    }
    TextCharset from, to;
    if (!CharsetByName(fromText, &from)) {
        CliUsageError("--from '%s' is neither one of %s nor a character set iconv knows",
                      fromText, kCliEncodingNames);
        return CLI_ERROR;
    }
    if (!CharsetByName(toText, &to)) {
        CliUsageError("--to '%s' is neither one of %s nor a character set iconv knows", toText,
                      kCliEncodingNames);
        return CLI_ERROR;
    }
    CTextConverter converter;
    if (!converter.Open(from, to, replaceText ? replaceText : "?", kListed)) {
        CliUsageError("--replace '%s' cannot be written in %s", replaceText ? replaceText : "?",
                      toText);
        return CLI_ERROR;
    }

    // With --strict nothing may reach the output before the whole input is
    // known to convert: the output is held until then.
    CCliInput input;
    CCliOutput output;
    if (!input.Open(file) || !output.Open(nullptr, 0, bStrict))
        return CLI_ERROR;
    std::string block(CLI_BLOCK_SIZE, '\0');
    std::string converted;
    for (;;) {
        const long long got = input.Fill(reinterpret_cast<BYTE*>(block.data()), CLI_BLOCK_SIZE);
        if (got < 0)
            return CLI_ERROR;
        converted.clear();
        if (got == 0)
            converter.Finish(converted);
        else
            converter.Feed(reinterpret_cast<const BYTE*>(block.data()), size_t(got), converted);
        if (!output.Write(reinterpret_cast<const BYTE*>(converted.data()), converted.size()))
            return CLI_ERROR;
        if (got == 0)
            break;
    }
    const ConversionAccount& account = converter.Account();
    if (account.nUnwritable > 0) {
        ReportLoss(account, toText, bStrict);
        if (bStrict) {
            output.Abort();
            return CLI_ERROR;
        }
    }
    if (!output.Commit())
        return CLI_ERROR;
    return account.nUnwritable > 0 ? CLI_REPLACED : CLI_OK;
}
}  // namespace

const CliCommand kConvertCommand = {"convert", kUsage, RunConvert};
