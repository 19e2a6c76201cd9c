// Fonts of the Qt backend: a LOGFONT realized as a pixel-sized QFont, with
// the text metrics and the advances the device contexts measure with.
//
// Widths are additive: each character (one byte, or a pair under the
// document encoding) is decoded on its own and measured with
// QFontMetricsF::horizontalAdvance, rounded to whole pixels, and drawn at
// exactly the x the sum of the advances before it gives. The advances are
// cached per font and encoding in flat tables (256 singles, 65,536 pairs)
// filled on first use, so measuring costs a table look-up per character.
// Under UTF-8 a unit is a grapheme cluster, measured and shaped as one
// string with Qt's font fallback: one-code-point clusters of the Basic
// Multilingual Plane have a flat table by code point, longer ones a map. A
// byte UTF-8 cannot read is shown as its hex value in a small box.
// The glyphs each unit is shaped into are kept the same way, and so are the
// cells the screen copies runs from (qt_font_cells.cpp).
#pragma once
#include <QFont>
#include <QColor>
#include <QFontMetricsF>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/base/types.h"
#include "framework/text/dbcs.h"
#include "framework/window/font.h"

// The resolution the screen fonts and the font dialog's point sizes are
// reckoned in: a point is 96 / 72 pixels.
constexpr int QT_SCREEN_DPI = 96;

class CQtFont : public IFontHandle {
public:
    explicit CQtFont(const QFont& font);

    const QFont& GetQFont() const { return m_font; }
    const TEXTMETRIC& GetMetrics() const { return m_tm; }

    // Advance of the unit (nLength 1, or 2 for a pair; a cluster's length
    // under UTF-8) in whole pixels.
    int Advance(int nEncoding, const BYTE* pch, int nLength);
    // Sum of the advances of a run of nCount bytes split by the pairing rule.
    int RunWidth(int nEncoding, const BYTE* text, int nCount);
    // IDevice::GetByteAdvanceBounds for this font: every character of the
    // encoding is measured once into the tables, the result kept.
    void ByteAdvanceBounds(int nEncoding, int* pBounds);
    // The unit decoded for display.
    static QString UnitText(int nEncoding, const BYTE* pch, int nLength);
    // TRUE for a byte that UTF-8 cannot read, which is shown as a box with
    // its hex value (PaintBytePlaceholder) of PlaceholderAdvance pixels.
    static bool IsBytePlaceholder(int nEncoding, const BYTE* pch, int nLength) {
        return nEncoding == ENC_UTF8 && nLength == 1 && pch[0] >= 0x80;
    }
    int PlaceholderAdvance() const;
    // The small face the box's digits are written in.
    QFont PlaceholderFont() const;

    // One glyph of a shaped unit: the face that holds it (an index into
    // RawFonts()), its index there, and its offset from the unit's origin on
    // the baseline.
    struct Glyph {
        int rawFont;
        quint32 index;
        QPointF offset;
    };
    // The glyphs drawText would draw for the unit, shaped once and cached
    // like the advances; empty for a unit that draws nothing.
    std::pair<const Glyph*, int> UnitGlyphs(int nEncoding, const BYTE* pch, int nLength);
    // The faces the cached glyphs come from: the font's own and the
    // fallback faces that shaping chose for characters it lacks.
    const std::vector<QRawFont>& RawFonts() const { return m_rawFonts; }

    // The pixels the unit leaves in its cell (cx wide, one text height
    // high) when it is drawn as a run of its own with PaintTextRun, as RGB32
    // device pixels at the whole pixel ratio nDpr: width x height pixels in
    // CellPixels() from offset, row after row. Made once and kept like the
    // glyphs, side by side in one block, so that a paint reads them in few
    // cache lines. False for a unit whose ink reaches outside its cell, whose
    // advance is not cx, or once the cells take MAX_CELL_BYTES: only a unit
    // that touches no pixel of its neighbours can be copied into a run in
    // place of being drawn there.
    struct Cell {
        qsizetype offset;
        int width;
        int height;
    };
    bool UnitCell(int nEncoding, const BYTE* pch, int nLength, int cx, int nDpr, Cell* pCell);
    // Valid until the next UnitCell call that makes a cell.
    const QRgb* CellPixels() const { return m_cellPixels.data(); }

private:
    // A table slot not filled yet.
    static constexpr int NOT_MEASURED = -1;
    struct Table {
        Table();
        std::array<int, 256> singles;
        std::unique_ptr<int[]> pairs;  // 65,536 slots, made on the first pair
        std::unique_ptr<std::array<int, 256>> bounds;  // made when asked for
        // UTF-8: one-code-point units of three bytes by code point, all
        // longer ones by their bytes.
        std::unique_ptr<int[]> bmp;
        std::unordered_map<std::string, int> clusters;
        int* Slot(const BYTE* pch, int nLength);
    };
    // The encoding's table (made on first use); an unknown encoding is
    // taken as ENC_LATIN1.
    static Table& TableFor(std::array<std::unique_ptr<Table>, ENC_COUNT>& tables, int& nEncoding);
    // Where a unit's glyphs are in m_glyphs.
    struct GlyphSpan {
        int first;
        int count;
    };
    int Measure(int nEncoding, const BYTE* pch, int nLength) const;
    GlyphSpan Shape(int nEncoding, const BYTE* pch, int nLength);
    int RawFontIndex(const QRawFont& rawFont);
    int MakeCell(int nEncoding, const BYTE* pch, int nLength, int nDpr);
    bool InkStaysInCell(int nEncoding, const BYTE* pch, int nLength, int cx, int nDpr);

    QFont m_font;
    QFontMetricsF m_metrics;
    TEXTMETRIC m_tm{};
    std::array<std::unique_ptr<Table>, ENC_COUNT> m_tables;
    // Glyph slots per encoding, laid out like the advance tables; each holds
    // an index into m_spans once the unit is shaped.
    std::array<std::unique_ptr<Table>, ENC_COUNT> m_glyphTables;
    std::vector<GlyphSpan> m_spans;
    std::vector<Glyph> m_glyphs;
    std::vector<QRawFont> m_rawFonts;
    // Cell slots per encoding, laid out like the advance tables: an index
    // into m_cells, or a mark that the unit has no cell. All for one pixel
    // ratio.
    std::array<std::unique_ptr<Table>, ENC_COUNT> m_cellTables;
    std::vector<Cell> m_cells;
    std::vector<QRgb> m_cellPixels;
    int m_nCellDpr = 0;
};

class CQtFontFactory : public IFontFactory {
public:
    std::shared_ptr<IFontHandle> CreateFont(const LOGFONT& lf) override;
};

// The face used when none is chosen: a fixed-pitch face that also holds the
// CJK glyphs when one is installed, else the system's fixed-pitch face
// (CJK glyphs then come through Qt's font fallback).
QString DefaultFontFamily();
// The default font for a device of nDpi pixels per inch: 12 points.
LOGFONT DefaultLogFont(int nDpi);

// LOGFONT to QFont: lfHeight < 0 is the character height in pixels, > 0 the
// cell height, 0 the default; an empty face is the default face.
QFont LogFontToQFont(const LOGFONT& lf);
// QFont (as a font dialog gives it, in points) to LOGFONT, at 96 dpi:
// lfHeight = -(points * 96 / 72), rounded.
LOGFONT QFontToLogFont(const QFont& font);
// The point size a LOGFONT height stands for at 96 dpi: -lfHeight * 72 / 96.
double LogFontPointSize(const LOGFONT& lf);
