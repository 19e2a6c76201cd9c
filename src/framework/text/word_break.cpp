/*
 * Finds the word around one character by widening from its index to a half-open range of code
 * points. FindWordBounds asks ICU first where it is built in, and falls back to FindScriptRun,
 * which goes by ClassOf alone. No state is kept between calls, and the index must name an existing
 * character, since it is not checked.
 */
#include "framework/text/word_break.h"

#include <memory>
#include <string>

#if VELLORA_HAVE_ICU
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#endif

namespace {

enum class CharClass { Space, Latin, Greek, Cyrillic, Thai, Han, Hiragana, Katakana, Hangul, Other };

CharClass ClassOf(char32_t c) {
    if (c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0)
        return CharClass::Space;
    // Full-width digits and letters join their ASCII forms; D7 and F7, the multiplication and
    // division signs, are left out of the accented letters.
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0xFF10 && c <= 0xFF19) ||
        (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return CharClass::Latin;
    if (c >= 0x370 && c <= 0x3FF)
        return CharClass::Greek;
    if (c >= 0x400 && c <= 0x52F)
        return CharClass::Cyrillic;
    if (c >= 0xE00 && c <= 0xE7F)
        return CharClass::Thai;
    // 3005 is the ideographic iteration mark, which has to stay in one run with the character it
    // repeats.
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005)
        return CharClass::Han;
    if (c >= 0x3041 && c <= 0x309F)
        return CharClass::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return CharClass::Katakana;
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
        return CharClass::Hangul;
    return CharClass::Other;
}

#if VELLORA_HAVE_ICU
// ICU's word break over the text; false when it cannot be had.
bool IcuWordBounds(std::u32string_view text, std::size_t i, std::size_t& start, std::size_t& end) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                         int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it)
        return false;
    it->setText(s);
    // Code point i as a UTF-16 index, and back.
    const int32_t u16 = s.moveIndex32(0, int32_t(i));
    // The last boundary before u16 + 1 is the one at or before u16, so a character that begins a
    // word finds its own start. In "ab cd" with i = 3, preceding(4) gives 3 and next() gives 5.
    int32_t a = it->preceding(u16 + 1);
    int32_t b = it->next();
    if (a == icu::BreakIterator::DONE || b == icu::BreakIterator::DONE || a > u16 || b <= u16)
        return false;
    // ICU counts UTF-16 units, where a character above U+FFFF takes two, so both bounds are
    // counted back into code points.
    start = std::size_t(s.countChar32(0, a));
    end = start + std::size_t(s.countChar32(a, b - a));
    return start <= i && i < end;
}
#endif

}  // namespace

void FindScriptRun(std::u32string_view text, std::size_t i, std::size_t& start, std::size_t& end) {
    start = i;
    end = i + 1;
    const CharClass k = ClassOf(text[i]);
    // Other only means unclassified: without this return, unrelated neighbours such as "(" and "+"
    // would join.
    if (k == CharClass::Other)
        return;
    while (start > 0 && ClassOf(text[start - 1]) == k)
        --start;
    while (end < text.size() && ClassOf(text[end]) == k)
        ++end;
}

void FindWordBounds(std::u32string_view text, std::size_t i, std::size_t& start, std::size_t& end) {
#if VELLORA_HAVE_ICU
    if (IcuWordBounds(text, i, start, end)) {
        // ICU gives each space its own word, and a run of punctuation as
        // many: a run of spaces goes as one, as the fallback takes it.
        if (ClassOf(text[i]) == CharClass::Space)
            FindScriptRun(text, i, start, end);
        return;
    }
#endif
    // Both bounds are set afresh here, whatever a failed ICU attempt left in them.
    FindScriptRun(text, i, start, end);
}
