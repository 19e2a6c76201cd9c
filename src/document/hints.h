// Change hints the document sends to its views with UpdateAllViews: the hint
// number as the hint value, and a payload object for hints 1, 2, 3 and 6.
// A payload lives only during the call; a view copies what it needs.
#pragma once
#include "framework/base/object.h"
#include "framework/base/types.h"

constexpr LPARAM HINT_REPAINT = 0;         // no payload
constexpr LPARAM HINT_INSERTED = 1;        // CLineBreaksHint
constexpr LPARAM HINT_DELETED = 2;         // CLineBreaksHint
constexpr LPARAM HINT_CARET_ADVANCED = 3;  // CLineBreaksHint (the one sent with hint 1)
constexpr LPARAM HINT_RESET = 4;           // no payload
constexpr LPARAM HINT_REWRAP_ALL = 5;      // no payload
constexpr LPARAM HINT_REWRAP_AT = 6;       // COffsetHint

// Number of line-break bytes (LF or CR) inserted or removed, at most 65535.
class CLineBreaksHint : public CObject {
public:
    explicit CLineBreaksHint(WORD wLineBreaks) : m_wLineBreaks(wLineBreaks) {}
    // The count for a 32-bit number of breaks: larger values become 65535.
    static WORD Saturate(DWORD dwLineBreaks) {
        return dwLineBreaks > 0xFFFF ? WORD(0xFFFF) : WORD(dwLineBreaks);
    }
    WORD m_wLineBreaks;
};

// A text offset: the paragraph holding it is to be wrapped again.
class COffsetHint : public CObject {
public:
    explicit COffsetHint(DWORD dwOffset) : m_dwOffset(dwOffset) {}
    DWORD m_dwOffset;
};
