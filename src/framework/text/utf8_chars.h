// The code-point rule of UTF-8 text kept as bytes: which bytes form one
// well-formed sequence (shortest form, no surrogates, at most U+10FFFF), and
// which stand alone. Any byte that starts no well-formed sequence, a stray
// continuation byte or a lead byte cut short among them, is a character of
// its own: it is never merged with its neighbours, so every byte of any file
// keeps a place of its own and is saved as it came.
//
// Pure functions over a run of bytes; the document's character rule and the
// device contexts' splitting of runs both stand on them.
#pragma once
#include "framework/base/types.h"

// Length (1 to 4) of the well-formed sequence that starts at text[i] of a
// run of n bytes, or 0 when text[i] starts none (it is then a character of
// its own, one byte long). i < n.
inline int Utf8SequenceLength(const BYTE* text, DWORD i, DWORD n) {
    const BYTE b = text[i];
    if (b < 0x80)
        return 1;
    if (b < 0xC2 || b > 0xF4)
        return 0;
    const DWORD left = n - i;
    if (b < 0xE0)
        return left >= 2 && (text[i + 1] & 0xC0) == 0x80 ? 2 : 0;
    if (b < 0xF0) {
        if (left < 3)
            return 0;
        // The range of the second byte: shorter forms are overlong, and
        // ED A0..BF would be surrogates.
        const BYTE lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
        const BYTE b1 = text[i + 1];
        return b1 >= lo && b1 <= hi && (text[i + 2] & 0xC0) == 0x80 ? 3 : 0;
    }
    if (left < 4)
        return 0;
    // F0 80..8F would be overlong, F4 90..BF beyond U+10FFFF.
    const BYTE lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    const BYTE b1 = text[i + 1];
    return b1 >= lo && b1 <= hi && (text[i + 2] & 0xC0) == 0x80 && (text[i + 3] & 0xC0) == 0x80 ? 4 : 0;
}

// The code point of a well-formed sequence of len bytes at p.
inline char32_t Utf8CodePoint(const BYTE* p, int len) {
    switch (len) {
    case 1: return p[0];
    case 2: return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3: return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
               char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    }
}

// Length of the character that starts at text[i]: the sequence's, or 1.
inline int Utf8CharLength(const BYTE* text, DWORD i, DWORD n) {
    const int len = Utf8SequenceLength(text, i, n);
    return len > 0 ? len : 1;
}

// Length of the character that ends at text[i] (i > 0), looking no further
// back than text[lo]. UTF-8 decodes backwards: the inner bytes of a
// well-formed sequence are all continuation bytes, so a sequence that ends
// exactly at i is a character and no byte of it is part of another.
inline int Utf8PrevCharLength(const BYTE* text, DWORD lo, DWORD i) {
    for (DWORD back = 2; back <= 4 && back <= i - lo; ++back) {
        const DWORD s = i - back;
        if ((text[s] & 0xC0) == 0x80)
            continue;  // a continuation byte: keep looking for the lead
        return Utf8SequenceLength(text, s, i) == int(back) ? int(back) : 1;
    }
    return 1;
}

// TRUE when the byte b, put at text[end], would continue a sequence begun
// in front of it and not complete yet (a lead byte and the continuation
// bytes so far): typed text arrives a byte at a time.
inline bool ContinuesUtf8Sequence(const BYTE* text, DWORD end, BYTE b) {
    if ((b & 0xC0) != 0x80)
        return false;
    for (DWORD back = 1; back <= 3 && back <= end; ++back) {
        const BYTE lead = text[end - back];
        if ((lead & 0xC0) == 0x80)
            continue;
        const DWORD need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (need <= back)
            return false;
        BYTE seq[4] = {0x80, 0x80, 0x80, 0x80};  // later bytes: any continuation
        for (DWORD k = 0; k < back; ++k)
            seq[k] = text[end - back + k];
        seq[back] = b;
        return Utf8SequenceLength(seq, 0, need) == int(need);
    }
    return false;
}

// TRUE when the bytes in front of text[end] begin a sequence that is not
// complete yet: a byte typed next may continue it. The second byte a lead
// allows lies in 80-9F, 90-BF or A0-BF, so these three find any.
inline bool Utf8SequenceOpenAt(const BYTE* text, DWORD end) {
    for (BYTE b : {BYTE(0x80), BYTE(0x90), BYTE(0xA0)})
        if (ContinuesUtf8Sequence(text, end, b))
            return true;
    return false;
}
