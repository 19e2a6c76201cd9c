// The oracle of the cluster tests: ICU's own character break iterator over
// the well-formed pieces of a text, with each stray byte and line break a
// cluster of its own; and a table of texts that hold every kind of cluster.
#pragma once
#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "framework/base/types.h"
#include "framework/text/utf8_chars.h"

namespace icu_oracle {

// ICU's boundaries (offsets after 0) in well-formed UTF-8 text.
inline std::vector<DWORD> IcuBoundaries(const std::string& utf8, DWORD base) {
    std::vector<DWORD> out;
    if (utf8.empty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text(utf8.size(), u'\0');
    int32_t len = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), int32_t(text.size()), &len, utf8.data(),
                  int32_t(utf8.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    UBreakIterator* bi = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()), len, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    for (int32_t b = ubrk_following(bi, 0); b != UBRK_DONE; b = ubrk_next(bi)) {
        // The byte offset of UTF-16 offset b.
        int32_t bytes = 0;
        UErrorCode s2 = U_ZERO_ERROR;
        u_strToUTF8(nullptr, 0, &bytes, reinterpret_cast<const UChar*>(text.data()), b, &s2);
        out.push_back(base + DWORD(bytes));
    }
    ubrk_close(bi);
    return out;
}

// The oracle for any bytes: the well-formed pieces between stray bytes and
// line breaks go to ICU; the stray bytes and line breaks stand alone.
inline std::vector<DWORD> ExpectedBoundaries(const std::string& s) {
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data());
    const DWORD n = DWORD(s.size());
    std::vector<DWORD> out;
    DWORD pieceStart = 0;
    for (DWORD i = 0; i <= n;) {
        const int len = i < n ? Utf8SequenceLength(p, i, n) : 0;
        const bool alone = i < n && (len == 0 || p[i] == '\n' || p[i] == '\r');
        if (i == n || alone) {
            for (DWORD b : IcuBoundaries(s.substr(pieceStart, i - pieceStart), pieceStart))
                out.push_back(b);
            if (i == n)
                break;
            out.push_back(i + 1);
            pieceStart = i + 1;
            i += 1;
        } else {
            i += DWORD(len);
        }
    }
    return out;
}

struct ClusterCase {
    const char* name;
    const char* utf8;
};

inline const ClusterCase kClusterCases[] = {
    ClusterCase{"ascii", "ab c\td"},
    ClusterCase{"letterWithMarks", "e\u0301\u0323x"},
    ClusterCase{"spaceWithMark", "a \u0301b"},
    ClusterCase{"hangulJamo", "\u1100\u1161\u11A8\u1100\u1161"},
    ClusterCase{"hangulSyllables", "\uD55C\uAD6D\uC5B4"},
    ClusterCase{"syllableWithTrailingJamo", "\uD558\u11AB"},
    ClusterCase{"cjkAndKana", "\u4E2D\u6587\u3042\u30A2"},
    ClusterCase{"skinTone", "\U0001F44D\U0001F3FDok"},
    ClusterCase{"zwjFamily", "\U0001F468\u200D\U0001F469\u200D\U0001F467!"},
    ClusterCase{"zwjAfterLetter", "a\u200D\U0001F469"},
    ClusterCase{"flagPairs", "\U0001F1EF\U0001F1F5\U0001F1F0\U0001F1F7"},
    ClusterCase{"oddRegionalIndicators", "\U0001F1EF\U0001F1F5\U0001F1F0"},
    ClusterCase{"variationSelector", "\u2764\uFE0Fx"},
    ClusterCase{"keycap", "1\uFE0F\u20E3#"},
    ClusterCase{"tagFlag", "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F."},
    ClusterCase{"devanagariSpacingMark", "\u0915\u093E\u0916"},
    ClusterCase{"devanagariConjunct", "\u0915\u094D\u0937\u093F"},
    ClusterCase{"thaiSaraAm", "\u0E01\u0E33\u0E02"},
    ClusterCase{"prepend", "\u0600\u0661x"},
    ClusterCase{"byteOrderMark", "\uFEFFabc"},
    ClusterCase{"lineBreaks", "e\n\u0301\r\u0301"},
};

}  // namespace icu_oracle
