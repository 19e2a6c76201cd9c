#include "framework/qt/qt_font.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QStringList>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstring>

#include "framework/text/text_decoder.h"
#include "framework/text/utf8_chars.h"
#include "framework/window/device.h"

namespace {

// Beyond any screen or printer font (a 72-point face at 1200 dpi is 1200).
constexpr int MAX_PIXEL_SIZE = 4096;
constexpr BYTE FIXED_PITCH_FLAG = 1;

// Copies UTF-8 text into a face name, cut at a character boundary.
void CopyFaceName(const QByteArray& utf8, char (&face)[LF_FACESIZE]) {
    // One byte is left for the closing zero.
    int n = std::min<int>(int(utf8.size()), LF_FACESIZE - 1);
    // utf8[n] is the first byte dropped. While it is a continuation byte (10xxxxxx), its character
    // began earlier and must go whole. With room for 31 bytes and a name of three-byte characters,
    // byte 31 is the middle of the eleventh, so n goes back to 30, where that character starts.
    while (n > 0 && n < utf8.size() && (BYTE(utf8[n]) & 0xC0) == 0x80)
        --n;  // do not split a character
    std::memcpy(face, utf8.constData(), size_t(n));
    face[n] = '\0';
}

constexpr char16_t SOFT_HYPHEN = 0x00AD;

}  // namespace

// 0 is a real width and a real span index, so an unfilled slot needs a negative mark.
CQtFont::Table::Table() { singles.fill(NOT_MEASURED); }

CQtFont::CQtFont(const QFont& font) : m_font(font), m_metrics(font) {
    // Ascent and descent are rounded up separately, so that a row holds both whole: 14.2 and 3.6
    // give 15 + 4 = 19, though their sum would round to 18.
    m_tm.tmAscent = qCeil(m_metrics.ascent());
    m_tm.tmDescent = qCeil(m_metrics.descent());
    m_tm.tmHeight = m_tm.tmAscent + m_tm.tmDescent;
    // pixelSize() is -1 for a font sized in points; the height then stands in for the character
    // size and the internal leading comes to 0.
    int em = m_font.pixelSize() > 0 ? m_font.pixelSize() : m_tm.tmHeight;
    m_tm.tmInternalLeading = std::max(0, m_tm.tmHeight - em);
    m_tm.tmExternalLeading = std::max(0, qRound(m_metrics.leading()));
    m_tm.tmAveCharWidth = qRound(m_metrics.averageCharWidth());
    m_tm.tmMaxCharWidth = qRound(m_metrics.maxWidth());
}

QString CQtFont::UnitText(int nEncoding, const BYTE* pch, int nLength) {
    std::u32string_view cps = GetTextDecoder(nEncoding).DecodeUnit(pch, nLength);
    QString text = QString::fromUcs4(cps.data(), qsizetype(cps.size()));
    // A soft hyphen is a byte of the text like any other: shown as a hyphen
    // in a cell of its own. Left to the font, a glyph run draws it over the
    // next character and a lone drawText draws nothing.
    text.replace(QChar(SOFT_HYPHEN), QLatin1Char('-'));
    // A letter and its marks are shown as the character they compose, where
    // there is one: a face may hold the letter and its composed form but not
    // the mark, and a mark taken from a fallback face is not placed over a
    // letter of another. Only the picture changes; the bytes stay.
    if (cps.size() > 1)
        text = text.normalized(QString::NormalizationForm_C);
    return text;
}

QFont CQtFont::PlaceholderFont() const {
    QFont small = m_font;
    small.setPixelSize(std::max(6, m_font.pixelSize() * 3 / 5));
    small.setUnderline(false);
    small.setStrikeOut(false);
    return small;
}

int CQtFont::PlaceholderAdvance() const {
    QFontMetricsF small(PlaceholderFont());
    qreal digit = 0;
    for (QChar c : QStringLiteral("0123456789ABCDEF"))
        digit = std::max(digit, small.horizontalAdvance(c));
    return qCeil(2 * digit) + 4;  // two digits, a pixel of box and of space each side
}

int CQtFont::Measure(int nEncoding, const BYTE* pch, int nLength) const {
    if (IsBytePlaceholder(nEncoding, pch, nLength))
        return PlaceholderAdvance();
    return std::max(0, qRound(m_metrics.horizontalAdvance(UnitText(nEncoding, pch, nLength))));
}

int* CQtFont::Table::Slot(const BYTE* pch, int nLength) {
    if (nLength == 3 && Utf8SequenceLength(pch, 0, 3) == 3) {
        if (!bmp) {
            bmp = std::make_unique<int[]>(65536);
            std::fill_n(bmp.get(), 65536, NOT_MEASURED);
        }
        return &bmp[Utf8CodePoint(pch, 3)];
    }
    if (nLength > 2)
        return &clusters.try_emplace(std::string(reinterpret_cast<const char*>(pch), size_t(nLength)),
                                     NOT_MEASURED)
                    .first->second;
    if (nLength != 2)
        return &singles[pch[0]];
    if (!pairs) {
        pairs = std::make_unique<int[]>(65536);
        std::fill_n(pairs.get(), 65536, NOT_MEASURED);
    }
    return &pairs[size_t(pch[0]) << 8 | pch[1]];
}

CQtFont::Table& CQtFont::TableFor(std::array<std::unique_ptr<Table>, ENC_COUNT>& tables,
                                   int& nEncoding) {
    // nEncoding is a reference so that the caller goes on with the corrected encoding: what is
    // decoded afterwards must match the table it is stored in.
    if (nEncoding < 0 || nEncoding >= ENC_COUNT)
        nEncoding = ENC_LATIN1;
    std::unique_ptr<Table>& table = tables[size_t(nEncoding)];
    if (!table)
        table = std::make_unique<Table>();
    return *table;
}

int CQtFont::Advance(int nEncoding, const BYTE* pch, int nLength) {
    int* slot = TableFor(m_tables, nEncoding).Slot(pch, nLength);
    if (*slot == NOT_MEASURED)
        *slot = Measure(nEncoding, pch, nLength);
    return *slot;
}

int CQtFont::RunWidth(int nEncoding, const BYTE* text, int nCount) {
    if (nCount <= 0)
        return 0;
    Table& table = TableFor(m_tables, nEncoding);
    int cx = 0;
    if (nEncoding == ENC_UTF8) {
        for (int i = 0; i < nCount;) {
            const int len = text[i] < 0x80 && (i + 1 == nCount || text[i + 1] < 0x80)
                                ? 1
                                : int(Utf8ClusterLength(text, DWORD(i), DWORD(nCount)));
            int* slot = table.Slot(text + i, len);
            if (*slot == NOT_MEASURED)
                *slot = Measure(nEncoding, text + i, len);
            cx += *slot;
            i += len;
        }
        return cx;
    }
    for (int i = 0; i < nCount;) {
        // No encoding pairs a byte below 0x80 with what follows.
        int len = text[i] >= 0x80 && i + 1 < nCount &&
                          IsDoubleBytePair(nEncoding, text[i], text[i + 1])
                      ? 2
                      : 1;
        int* slot = len == 2 ? table.Slot(text + i, 2) : &table.singles[text[i]];
        if (*slot == NOT_MEASURED)
            *slot = Measure(nEncoding, text + i, len);
        cx += *slot;
        i += len;
    }
    return cx;
}

void CQtFont::ByteAdvanceBounds(int nEncoding, int* pBounds) {
    Table& table = TableFor(m_tables, nEncoding);
    if (!table.bounds) {
        auto bounds = std::make_unique<std::array<int, 256>>();
        // The callback fills this same table's singles and pairs through Advance. The reference
        // stays good because each table sits behind its own unique_ptr, and bounds is set only
        // once the array is complete.
        MeasureByteAdvanceBounds(
            nEncoding, [&](const BYTE* pch, int nLength) { return Advance(nEncoding, pch, nLength); },
            bounds->data());
        table.bounds = std::move(bounds);
    }
    // pBounds must have room for 256 values.
    std::copy(table.bounds->begin(), table.bounds->end(), pBounds);
}

// Indexes stay valid because faces are only appended; equal faces share one, which keeps the list
// short.
int CQtFont::RawFontIndex(const QRawFont& rawFont) {
    for (size_t i = 0; i < m_rawFonts.size(); ++i)
        if (m_rawFonts[i] == rawFont)
            return int(i);
    m_rawFonts.push_back(rawFont);
    return int(m_rawFonts.size() - 1);
}

// Lays the unit out on its own, as QPainter::drawText does for one string,
// and keeps the glyphs with their offsets from the baseline origin.
CQtFont::GlyphSpan CQtFont::Shape(int nEncoding, const BYTE* pch, int nLength) {
    GlyphSpan span{int(m_glyphs.size()), 0};
    if (IsBytePlaceholder(nEncoding, pch, nLength))
        return span;  // drawn as a box, not as glyphs
    QTextLayout layout(UnitText(nEncoding, pch, nLength), m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return span;
    const QPointF origin(0, line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        int rawFont = RawFontIndex(run.rawFont());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            m_glyphs.push_back(Glyph{rawFont, indexes[i], positions[i] - origin});
    }
    span.count = int(m_glyphs.size()) - span.first;
    return span;
}

std::pair<const CQtFont::Glyph*, int> CQtFont::UnitGlyphs(int nEncoding, const BYTE* pch,
                                                         int nLength) {
    int* slot = TableFor(m_glyphTables, nEncoding).Slot(pch, nLength);
    if (*slot == NOT_MEASURED) {
        m_spans.push_back(Shape(nEncoding, pch, nLength));
        *slot = int(m_spans.size() - 1);
    }
    const GlyphSpan& span = m_spans[size_t(*slot)];
    return {m_glyphs.data() + span.first, span.count};
}

std::shared_ptr<IFontHandle> CQtFontFactory::CreateFont(const LOGFONT& lf) {
    return std::make_shared<CQtFont>(LogFontToQFont(lf));
}

namespace {
// The family found for the running Qt application's font database; let go
// with that application.
QString* g_pDefaultFamily = nullptr;

void ReleaseDefaultFontFamily() {
    delete g_pDefaultFamily;
    // Null again, so that a later application looks in its own font database and registers this
    // routine anew.
    g_pDefaultFamily = nullptr;
}
}  // namespace

QString DefaultFontFamily() {
    if (!g_pDefaultFamily) {
        const QString cjkMono = QStringLiteral("WenQuanYi Micro Hei Mono");
        g_pDefaultFamily = new QString(QFontDatabase::families().contains(cjkMono)
                                           ? cjkMono
                                           : QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        qAddPostRoutine(ReleaseDefaultFontFamily);
    }
    return *g_pDefaultFamily;
}

LOGFONT DefaultLogFont(int nDpi) {
    LOGFONT lf{};
    // Multiplied before dividing to keep the fraction: 12 * 96 / 72 is 16, giving -16, where 96 /
    // 72 alone would be cut to 1. The minus sign marks a character height.
    lf.lfHeight = -(12 * nDpi / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH_FLAG;
    CopyFaceName(DefaultFontFamily().toUtf8(), lf.lfFaceName);
    return lf;
}

QFont LogFontToQFont(const LOGFONT& lf) {
    char face[LF_FACESIZE];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    // The name may fill the whole array without a closing zero, and fromUtf8 reads up to one.
    face[LF_FACESIZE - 1] = '\0';
    QString family = QString::fromUtf8(face);
    QFont font(family.isEmpty() ? DefaultFontFamily() : family);
    if (lf.lfPitchAndFamily & FIXED_PITCH_FLAG) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::Monospace);
    }
    // Weight 0 means unspecified here and becomes normal; the rest is held to the range QFont
    // takes.
    font.setWeight(QFont::Weight(std::clamp(lf.lfWeight ? lf.lfWeight : FW_NORMAL, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);

    int px;
    if (lf.lfHeight < 0) {
        // INT_MIN has no positive counterpart in an int, so it must not be negated.
        px = lf.lfHeight == INT_MIN ? MAX_PIXEL_SIZE : -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // A cell height: scale the character height so that ascent plus
        // descent comes to it.
        QFont probe = font;
        probe.setPixelSize(std::min(lf.lfHeight, MAX_PIXEL_SIZE));
        QFontMetricsF m(probe);
        double cell = m.ascent() + m.descent();
        // For a cell height of 20, a probe at 20 pixels whose ascent and descent add up to 25
        // gives 20 * 20 / 25 = 16 pixels.
        px = cell > 0 ? qRound(double(lf.lfHeight) * probe.pixelSize() / cell) : lf.lfHeight;
    } else {
        px = -DefaultLogFont(QT_SCREEN_DPI).lfHeight;
    }
    // QFont needs a pixel size above 0, and rounding a small cell height could give 0.
    font.setPixelSize(std::clamp(px, 1, MAX_PIXEL_SIZE));
    return font;
}

LOGFONT QFontToLogFont(const QFont& font) {
    LOGFONT lf{};
    // pointSizeF() is -1 for a font sized in pixels. 10.5 points become 10.5 * 96 / 72 = 14,
    // stored as -14.
    if (font.pointSizeF() > 0)
        lf.lfHeight = -qRound(font.pointSizeF() * QT_SCREEN_DPI / 72.0);
    else
        lf.lfHeight = -std::max(1, font.pixelSize());
    lf.lfWeight = int(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // QFontInfo tells of the face actually matched, not of the one asked for.
    lf.lfPitchAndFamily = QFontInfo(font).fixedPitch() ? FIXED_PITCH_FLAG : 0;
    CopyFaceName(font.family().toUtf8(), lf.lfFaceName);
    return lf;
}

double LogFontPointSize(const LOGFONT& lf) {
    if (lf.lfHeight == 0)
        return 12.0;
    // The sign is ignored, so -16 and 16 both give 12 points. Converting to double first keeps
    // INT_MIN from overflowing.
    return std::abs(double(lf.lfHeight)) * 72.0 / QT_SCREEN_DPI;
}
