// vellora-tool detect [FILE]: the encoding the editor's Detect would choose
// for FILE (or standard input), as one of latin1, big5, gb, sjis, ksc,
// utf8; or, for a text none of them shows right (the ones the editor offers
// to open converted: EUC-JP, ISO-2022-JP, UTF-16 with its mark, ...), the
// charset's iconv name, which convert --from takes.
// Plain ASCII, which the editor leaves in the encoding in force, prints
// latin1, the editor's default.
#include <cstdio>
#include <string>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/detect_encoding.h"
#include "document/file_charset.h"
#include "document/kept_bytes.h"
#include "framework/text/dbcs.h"

namespace {
constexpr char kUsage[] = "detect [FILE]";
// All the detector looks at, in the editor too.
constexpr DWORD CLI_DETECT_PREFIX = DETECT_SAMPLE_BYTES;

int RunDetect(int argc, char** argv) {
    const char* file;
    const int status = ParseCliArguments(argc, argv, kUsage, {}, &file);
    if (status >= 0)
        return status;

    // The detector looks at its first DETECT_SAMPLE_BYTES only; a bounded
    // prefix of the input is read, so that an endless pipe costs nothing.
    CCliInput input;
    if (!input.Open(file))
        return CLI_ERROR;
    std::string prefix(CLI_DETECT_PREFIX, '\0');
    const long long got = input.Fill(reinterpret_cast<BYTE*>(prefix.data()), CLI_DETECT_PREFIX);
    if (got < 0)
        return CLI_ERROR;
    const BYTE* p = reinterpret_cast<const BYTE*>(prefix.data());
    const DWORD n = DWORD(got);
    const CFileCharset charset = CountLostBytes(p, n) != 0 ? ForeignCharsetOf(p, n) : MisreadCharsetOf(p, n);
    int nEncoding = DetectEncoding(p, n);
    if (nEncoding < 0)
        nEncoding = ENC_LATIN1;
    std::string line = (charset.strName.empty() ? std::string(EncodingToolName(nEncoding)) : charset.strName) + "\n";
    return CliWriteStdout(reinterpret_cast<const BYTE*>(line.data()), DWORD(line.size())) ? CLI_OK
                                                                                            : CLI_ERROR;
}
}  // namespace

const CliCommand kDetectCommand = {"detect", kUsage, RunDetect};
