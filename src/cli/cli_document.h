// The editor's document on the command line: the option values the layout
// subcommands share, loading a file as File Open does and writing what File
// Save would write.
#pragma once
#include "cli/write_output.h"
#include "document/vellora_doc.h"

// The encoding named latin1, big5, gb, sjis, ksc or proprietary (ENC_*);
// -1 for any other name.
int CliEncodingByName(const char* name);
// The names above, for messages and usage lines.
extern const char kCliEncodingNames[];

// A decimal number in [lo, hi], digits only; false for anything else.
bool CliParseNumber(const char* text, int lo, int hi, int* pValue);

// Loads the bytes into the document as File Open does once it has read
// them: LoadText (control bytes other than TAB and LF dropped, counters and
// caret reset, views told). The block is freed. False after an error line.
bool CliLoadBlock(CVelloraDoc& doc, HGLOBAL hBlock, DWORD dwLength);

// Writes the text to the output as Save writes it to a file: each LF as
// CR LF, no soft break. False after an error line.
bool CliWriteSavedText(CVelloraDoc& doc, CCliOutput& output);
// The same through an output that follows the input's line ends (the
// document writes LF alone to it).
bool CliWriteSavedText(CVelloraDoc& doc, CCliLineEndsOutput& output);
// The same to standard output.
bool CliWriteSavedText(CVelloraDoc& doc);
