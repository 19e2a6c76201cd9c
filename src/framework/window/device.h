// One drawing surface seen by a device context: the screen image of a
// window, a printer page, a preview page. A device context uses one device
// for measuring (its attribute side) and one for drawing (its output side);
// for the screen they are the same, in print preview the attribute side is
// the printer and the output side the screen.
//
// Backends implement this. Coordinates are the device context's logical
// pixels; a preview output device maps them to the screen itself.
#pragma once
#include <string>

#include "framework/base/geometry.h"
#include "framework/base/types.h"
#include "framework/text/dbcs.h"

class CFont;
struct TEXTMETRIC;

// IDevice::GetByteAdvanceBounds from advance(pch, nLength), the advance of
// one character.
template <class Advance>
void MeasureByteAdvanceBounds(int nEncoding, Advance advance, int* pBounds) {
    for (int b = 0; b < 256; ++b) {
        const BYTE unit = BYTE(b);
        const int a = advance(&unit, 1);
        pBounds[b] = a > 0 ? a : 0;
    }
    for (int b1 = 0x80; b1 < 256; ++b1) {  // no encoding pairs a lower lead byte
        for (int b2 = 0; b2 < 256; ++b2) {
            const BYTE pair[2] = {BYTE(b1), BYTE(b2)};
            if (!IsDoubleBytePair(nEncoding, pair[0], pair[1]))
                continue;
            const long long a = advance(pair, 2);
            const int half = a > 0 ? int((a + 1) / 2) : 0;
            pBounds[b1] = pBounds[b1] > half ? pBounds[b1] : half;
            pBounds[b2] = pBounds[b2] > half ? pBounds[b2] : half;
        }
    }
}

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;       // width of the drawing area in pixels
constexpr int VERTRES = 10;      // height of the drawing area in pixels
constexpr int LOGPIXELSX = 88;   // pixels per inch across
constexpr int LOGPIXELSY = 90;   // pixels per inch down

// GetClipBox results.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// One character of a run handed to DrawText: its bytes text[offset ..
// offset + length) and its cell [x, x + cx), as measured on the attribute
// side.
struct TextUnit {
    int offset;
    int length;  // 1 or 2
    int x;
    int cx;
};

class IDevice {
public:
    virtual ~IDevice() = default;

    virtual int GetDeviceCaps(int nIndex) const = 0;

    // Selects the font to measure and draw with; nullptr, or a CFont that
    // holds no font, selects the device's default font. The device keeps
    // what it needs, so the CFont may be deleted while selected.
    virtual void SelectFont(const CFont* pFont) = 0;
    virtual void GetTextMetrics(TEXTMETRIC* ptm) const = 0;
    // Advance of one character (one byte, or a double-byte pair under
    // nEncoding) in the selected font.
    virtual int GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const = 0;
    // Width of a run of nCount bytes: the sum of its characters' advances,
    // split by the pairing rule. A device with flat advance tables measures
    // the run in one call; the default adds GetCharAdvance for each.
    virtual int GetRunWidth(int nEncoding, const BYTE* text, int nCount) const;
    // For each byte value, pBounds[b] (256 of them) is the widest advance per
    // byte of any character b can be part of under nEncoding: b alone, and
    // every pair that holds it with its advance halved and rounded up; 0 at
    // least. No run measures more than the sum of its bytes' bounds. The
    // default measures each character once; a device with flat advance
    // tables keeps the result.
    virtual void GetByteAdvanceBounds(int nEncoding, int* pBounds) const;

    // Fills the run's box [x, x + cxRun) x [y, y + text height) with the
    // background colour and draws each character at its cell; characters
    // are decoded for display one unit at a time.
    virtual void DrawText(int nEncoding, int x, int y, const BYTE* text, const TextUnit* units,
                          int nUnits, int cxRun) = 0;
    // Inverts every pixel of the rectangle (within the clip).
    virtual void InvertRect(const RECT& rc) = 0;
    // The bounding box of the area drawing can reach; a region type.
    virtual int GetClipBox(RECT* prc) const = 0;

    // Print jobs. A device that cannot print keeps these defaults, which fail.
    virtual int StartDoc(const std::string& docName) {
        (void)docName;
        return -1;
    }
    virtual int StartPage() { return -1; }
    virtual int EndPage() { return -1; }
    virtual int EndDoc() { return -1; }
    virtual int AbortDoc() { return -1; }
};
