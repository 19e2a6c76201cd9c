// vellora-tool detect [FILE]: the encoding the editor's Detect would choose
// for FILE (or standard input), as one of latin1, big5, gb, sjis, ksc,
// utf8.
// Plain ASCII, which the editor leaves in the encoding in force, prints
// latin1, the editor's default.
#include <cstdio>
#include <string>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/read_input.h"
#include "cli/write_output.h"
#include "document/detect_encoding.h"
#include "framework/dbcs.h"

namespace {
constexpr char kUsage[] = "detect [FILE]";

int RunDetect(int argc, char** argv) {
    const char* file;
    const int status = ParseCliArguments(argc, argv, kUsage, {}, &file);
    if (status >= 0)
        return status;

    DWORD length = 0;
    CGlobalBlock input(CliReadFile(file, &length));
    if (!input)
        return CLI_ERROR;
    int nEncoding;
    {
        CGlobalLock lock(input.get());
        nEncoding = DetectEncoding(lock.get(), length);
    }
    if (nEncoding < 0)
        nEncoding = ENC_LATIN1;
    std::string line = std::string(EncodingToolName(nEncoding)) + "\n";
    return CliWriteStdout(reinterpret_cast<const BYTE*>(line.data()), DWORD(line.size())) ? CLI_OK
                                                                                            : CLI_ERROR;
}
}  // namespace

const CliCommand kDetectCommand = {"detect", kUsage, RunDetect};
