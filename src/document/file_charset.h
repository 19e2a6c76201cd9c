// The charset of a file that none of the editor's encodings reads as it is:
// a mail charset whose bytes the load filter would damage (the escape
// sequences of ISO-2022-JP, the NULs of UTF-16) or one the detector names
// outside the seven. Opening such a file offers it converted.
#pragma once
#include <string>

#include "framework/base/types.h"

struct CFileCharset {
    // iconv's name to convert from ("ISO-2022-JP", "UTF-16", "EUC-JP");
    // empty when the bytes are in one of the editor's encodings, or in
    // none that can be told.
    std::string strName;
    // The name the user reads ("UTF-16LE" where iconv reads the mark).
    std::string strShown;
    // The nearest of the editor's encodings other than UTF-8 (Shift JIS for
    // Japanese mail, GB for GB18030); -1 when only UTF-8 holds it.
    int nNearest = -1;
};

// Byte-order marks first, then ISO-2022 escape sequences, then the
// detector (document/detect_encoding.h) over the first bytes.
CFileCharset ForeignCharsetOf(const BYTE* p, DWORD n);

// The charset the detector names for text without a lost byte when the
// encoding Detect would choose for it shows other characters than that
// charset holds: EUC-JP and EUC-TW (shown as Western), GB18030 with its
// four-byte characters, a Cyrillic or Greek code page, ISO-8859-15 with
// its euro sign. Judged by the text itself: both readings are converted
// to UTF-8 and compared, so a name that reads the same (GB18030 that is
// all GBK, ISO-8859-15 without its eight changed letters) gives none.
// nShown: the encoding the text would be shown in; -1 for the one Detect
// chooses for the charset named.
CFileCharset MisreadCharsetOf(const BYTE* p, DWORD n, int nShown = -1);
