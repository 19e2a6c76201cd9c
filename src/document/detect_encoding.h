// Guessing a text's encoding. Well-formed UTF-8 that is not plain ASCII is
// UTF-8 (nothing else reads so: legacy double-byte text breaks the
// sequence rules within a few characters); other text goes to uchardet, the
// detector Debian keeps (libuchardet). Its answer is mapped onto the editor's encodings: Big5;
// GB2312, GBK and GB18030 as GB; Shift JIS; EUC-KR and its UHC extension as
// KSC; anything else (the Western code pages, UTF-8, encodings the editor
// has no pairing rule for) as Latin-1. The proprietary encoding has no
// public table and is never guessed.
#pragma once
#include <string>

#include "framework/base/types.h"

// Bytes looked at: a mail's worth and far more; the detector settles long
// before on real text.
constexpr DWORD DETECT_SAMPLE_BYTES = 1u << 20;

// The encoding (ENC_*) of the first bytes of the text, or -1 when they hold
// no byte of 0x80 and above: plain ASCII reads the same in every encoding,
// so there is nothing to tell.
int DetectEncoding(const BYTE* lpText, DWORD dwLength);

// TRUE when every byte of the n bytes is part of a well-formed UTF-8
// sequence, the last one possibly cut short by the end (a mail cut
// mid-character still reads as UTF-8).
bool IsUtf8Text(const BYTE* lpText, DWORD n);

// The detector's name for the charset of the first bytes (as uchardet
// spells it: "EUC-JP", "UTF-16", "ASCII", ...); empty when it names none.
std::string DetectCharsetName(const BYTE* lpText, DWORD dwLength);

// The encoding for the detector's charset name (as uchardet spells it).
int EncodingOfCharsetName(const char* lpszCharset);

// The short names the command line uses: "latin1", "big5", "gb", "sjis",
// "ksc", "proprietary", "utf8".
const char* EncodingToolName(int nEncoding);
