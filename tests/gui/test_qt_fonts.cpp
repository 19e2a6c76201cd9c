// Fonts and device contexts of the Qt backend: LOGFONT to and from QFont,
// additive widths of units decoded one at a time, glyphs drawn exactly at
// the measured cells, and CJK glyphs from the installed fonts.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <cstdio>
#include <cstring>

#include "framework/text/dbcs.h"
#include "framework/qt/qt_font.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_text_paint.h"
#include "framework/qt/qt_view_window.h"
#include "framework/text/text_decoder.h"
#include "gui_support.h"

namespace {

using QtFonts = QtBackendTest;

LOGFONT Face(const char* face, int lfHeight, int weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONT lf{};
    lf.lfHeight = lfHeight;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return lf;
}

// Runs for the paint comparisons: every encoding, CJK glyphs from fallback
// faces, units of two code points, units that do not decode.
struct RunText {
    int nEncoding;
    std::string bytes;
};
const RunText RUN_TEXTS[] = {
    {ENC_LATIN1, "AVATAR To Wa, caf\xE9 \x80\x81\x9F\xFF fi fl ~!"},
    {ENC_BIG5, "\xA4\xA4\xA4\xE5 is Chinese\xA1\x41\xA1\x43 \x88\x62\x88\x64 \xF9\xFE"},
    {ENC_GB, "\xD6\xD0\xCE\xC4x\xA3\xAC\xA1\xA3 mixed"},
    {ENC_SJIS, "\x93\xFA\x96\x7B\x8C\xEA" "abc\x85\x40\x82\xA0\x83\x41"},
    {ENC_KSC, "x\xC7\xD1\xB1\xDBy \xA1\xA1"},
    // Soft hyphens (Latin-1 AD, KSC A1 A9): a hyphen in a cell of its own.
    {ENC_LATIN1, "soft\xADhy\xADphen"},
    {ENC_KSC, "x\xA1\xA9y\xC7\xD1\xA1\xA9"},
};
struct RunFace {
    const char* face;
    int lfHeight;
    int weight;
    BYTE italic;
    BYTE underline;
};
const RunFace RUN_FACES[] = {
    {"", 0, FW_NORMAL, 0, 0},  // the default screen font
    {"DejaVu Sans", -13, FW_NORMAL, 0, 0},  // CJK only through fallback faces
    {"DejaVu Serif", -22, FW_BOLD, 1, 0},   // italic: some ink leans into the next cell
    {"DejaVu Sans Mono", -9, FW_NORMAL, 0, 0},
    {"DejaVu Sans", -15, FW_NORMAL, 0, 1},  // a line under each character
};

std::shared_ptr<CQtFont> RunFont(const RunFace& f) {
    if (!f.face[0])
        return ScreenDefaultFont();
    LOGFONT lf = Face(f.face, f.lfHeight, f.weight, f.italic);
    lf.lfUnderline = f.underline;
    return std::make_shared<CQtFont>(LogFontToQFont(lf));
}

// The units of the text at their measured cells from x on.
std::vector<TextUnit> MeasuredUnits(CQtFont& font, const RunText& t, int x) {
    const BYTE* text = reinterpret_cast<const BYTE*>(t.bytes.data());
    std::vector<TextUnit> units;
    for (DWORD i = 0, n = DWORD(t.bytes.size()); i < n;) {
        int len = DbcsUnitLength(t.nEncoding, text, i, n);
        int cx = font.Advance(t.nEncoding, text + i, len);
        units.push_back(TextUnit{int(i), len, x, cx});
        x += cx;
        i += DWORD(len);
    }
    return units;
}

TEST_F(QtFonts, LogFontHeightsArePixelsAndPointsAreReckonedAt96Dpi) {
    struct Case {
        int lfHeight;
        double points;
    } cases[] = {{-13, 9.75}, {-16, 12.0}, {-20, 15.0}, {-32, 24.0}};
    for (const Case& c : cases) {
        LOGFONT lf = Face("DejaVu Sans Mono", c.lfHeight);
        QFont font = LogFontToQFont(lf);
        EXPECT_EQ(font.pixelSize(), -c.lfHeight);
        EXPECT_DOUBLE_EQ(LogFontPointSize(lf), c.points);
        // What a font dialog gives back in points comes home as the same height.
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSizeF(c.points);
        EXPECT_EQ(QFontToLogFont(chosen).lfHeight, c.lfHeight);
    }
    // A 10-point choice is -13 (13.33 rounded), as on a 96-dpi screen.
    QFont ten(QStringLiteral("DejaVu Sans"));
    ten.setPointSize(10);
    EXPECT_EQ(QFontToLogFont(ten).lfHeight, -13);
}

// Under the tests' own configuration the machine's other fonts are not
// seen at all, and the faces of the tables are real files, not styles Qt
// would make up (a made-up italic is drawn differently from place to place).
TEST_F(QtFonts, TheTestsDrawOnlyWithTheFacesOfTheirOwnConfiguration) {
    if (UsesDesktopFonts())
        GTEST_SKIP() << "this run keeps the machine's fonts";
    const QStringList families = QFontDatabase::families();
    const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
                                 QStringLiteral("Serif")};  // Qt's own names of the aliases
    for (const QString& family : families)
        EXPECT_TRUE(generic.contains(family) || family.startsWith(QStringLiteral("DejaVu")) ||
                    family.startsWith(QStringLiteral("WenQuanYi")))
            << family.toStdString();
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "WenQuanYi Micro Hei",
                               "WenQuanYi Micro Hei Mono"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("DejaVu Serif")).contains(QStringLiteral("Bold Italic")));
}

TEST_F(QtFonts, FaceWeightAndStyleSurviveTheRoundTrip) {
    LOGFONT lf = Face("DejaVu Serif", -18, FW_BOLD, 1);
    lf.lfUnderline = 1;
    QFont font = LogFontToQFont(lf);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    LOGFONT back = QFontToLogFont(font);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfStrikeOut, 0);

    // A face name longer than the field is cut whole characters at a time.
    QFont longName(QString::fromUtf8("文泉驿等宽微米黑文泉驿等宽微米黑"));
    LOGFONT cut = QFontToLogFont(longName);
    EXPECT_LT(std::strlen(cut.lfFaceName), size_t(LF_FACESIZE));
    EXPECT_EQ(std::strlen(cut.lfFaceName) % 3, 0u);  // three bytes each in UTF-8
    EXPECT_TRUE(QString::fromUtf8(cut.lfFaceName).toUtf8() == QByteArray(cut.lfFaceName));
}

TEST_F(QtFonts, ACellHeightGivesAFontWhoseAscentAndDescentComeToIt) {
    QFontMetricsF m(LogFontToQFont(Face("DejaVu Sans", 30)));
    EXPECT_NEAR(m.ascent() + m.descent(), 30.0, 1.5);
}

// Measures on a client context of a view told the encoding.
class QtMeasure : public QtBackendTest {
protected:
    QtMeasure() { m_wnd.resize(400, 100), m_wnd.SendSize(); }
    CSize Extent(int nEncoding, const std::string& bytes, CFont* pFont = nullptr) {
        CClientDC dc(&m_view);
        dc.SetEncoding(nEncoding);
        dc.SelectObject(pFont);
        return dc.GetTextExtent(bytes.data(), int(bytes.size()));
    }
    CTestView m_view;
    CQtViewWindow m_wnd{&m_view};
};

TEST_F(QtMeasure, ARunIsAsWideAsTheSumOfItsCharactersEachMeasuredDecoded) {
    struct Case {
        int nEncoding;
        std::string bytes;
        QString text;  // the characters as they are shown
    } cases[] = {
        {ENC_LATIN1, "Caf\xE9 \x80", QString::fromUtf8("Café €")},
        {ENC_BIG5, "\xA4\xA4\xA4\xE5 ab", QString::fromUtf8("中文 ab")},
        {ENC_GB, "\xD6\xD0\xCE\xC4x", QString::fromUtf8("中文x")},
        {ENC_SJIS, "\x93\xFA\x96\x7B\x8C\xEA", QString::fromUtf8("日本語")},
        {ENC_KSC, "\xC7\xD1\xB1\xDB", QString::fromUtf8("한글")},
    };
    for (const Case& c : cases) {
        QFontMetricsF metrics(ScreenDefaultFont()->GetQFont());
        int expected = 0;
        for (QChar ch : c.text)
            expected += qRound(metrics.horizontalAdvance(QString(ch)));
        EXPECT_EQ(Extent(c.nEncoding, c.bytes).cx, expected) << Hex(c.bytes);
        EXPECT_EQ(Extent(c.nEncoding, c.bytes).cy, ScreenDefaultFont()->GetMetrics().tmHeight);
    }
}

// The wrap layout passes over a paragraph whose bytes' bounds add up to no
// more than the width: no character the context measures may be wider than
// the bounds of its bytes, in any encoding, the encodings asked in turn so
// that one encoding's kept bounds cannot stand in for another's.
TEST_F(QtMeasure, NoCharacterIsWiderThanItsBytesAdvanceBounds) {
    CClientDC dc(&m_view);
    for (int nEncoding : {ENC_BIG5, ENC_LATIN1, ENC_SJIS, ENC_BIG5, ENC_GB, ENC_KSC, ENC_PROPRIETARY}) {
        dc.SetEncoding(nEncoding);
        int bounds[256];
        dc.GetByteAdvanceBounds(bounds);
        for (int b1 = 0; b1 < 256; ++b1) {
            const BYTE one[1] = {BYTE(b1)};
            ASSERT_LE(dc.GetTextExtent(one, 1).cx, bounds[b1]) << nEncoding << " " << b1;
            for (int b2 = 0; b2 < 256; ++b2) {
                const BYTE two[2] = {BYTE(b1), BYTE(b2)};
                ASSERT_LE(dc.GetTextExtent(two, 2).cx, bounds[b1] + bounds[b2])
                    << nEncoding << " " << b1 << " " << b2;
            }
        }
    }
}

// The default face is the fixed-pitch CJK face when it is installed: Latin
// letters all one width, CJK characters a full em each.
TEST_F(QtMeasure, TheDefaultFontSetsLatinInEqualAndCjkInFullWidthCells) {
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei Mono")))
        GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    EXPECT_EQ(DefaultFontFamily(), QStringLiteral("WenQuanYi Micro Hei Mono"));
    int em = ScreenDefaultFont()->GetQFont().pixelSize();
    EXPECT_EQ(Extent(ENC_LATIN1, "i").cx, Extent(ENC_LATIN1, "W").cx);
    EXPECT_EQ(Extent(ENC_BIG5, "\xA4\xA4").cx, em);  // 中
    EXPECT_EQ(Extent(ENC_SJIS, "\x82\xA0").cx, em);  // あ
    EXPECT_EQ(Extent(ENC_KSC, "\xC7\xD1").cx, em);   // 한
    EXPECT_LT(Extent(ENC_BIG5, "a").cx, em);
}

TEST_F(QtMeasure, AUnitThatDoesNotDecodeShowsOneReplacementGlyphPerByte) {
    QFontMetricsF metrics(ScreenDefaultFont()->GetQFont());
    int replacements = qRound(metrics.horizontalAdvance(QString(2, QChar(0xFFFD))));
    // A pair by the pairing rule that CP932 has no character for.
    std::string bytes = "\x85\x40";
    ASSERT_TRUE(IsDoubleBytePair(ENC_SJIS, 0x85, 0x40));
    ASSERT_EQ(GetTextDecoder(ENC_SJIS).DecodeUnit(reinterpret_cast<const BYTE*>(bytes.data()), 2),
              std::u32string(2, REPLACEMENT_CHAR));
    EXPECT_EQ(Extent(ENC_SJIS, bytes).cx, replacements);
}

TEST_F(QtMeasure, TheSelectedFontMeasuresAndTheDefaultComesBack) {
    CFont big;
    LOGFONT lf = Face("DejaVu Sans Mono", -40);
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    CSize small = Extent(ENC_LATIN1, "mmmm");
    CSize large = Extent(ENC_LATIN1, "mmmm", &big);
    EXPECT_GT(large.cx, small.cx * 2);
    EXPECT_GT(large.cy, small.cy * 2);
    CClientDC dc(&m_view);
    TEXTMETRIC tm;
    dc.SelectObject(&big);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 40);
    dc.SelectObject(nullptr);
    EXPECT_EQ(dc.GetTextExtent("mmmm", 4), small);
}

// Drawing a run leaves the same pixels as drawing its characters one by one
// at the x positions the measuring gave: no character moves with its
// neighbours (no kerning, no shaping across characters).
TEST_F(QtMeasure, EachCharacterOfARunIsDrawnAtItsMeasuredCell) {
    struct Case {
        int nEncoding;
        std::string bytes;
    } cases[] = {
        {ENC_LATIN1, "AVATAR To Wa"},
        {ENC_BIG5, "\xA4\xA4\xA4\xE5 is Chinese"},
        {ENC_SJIS, "\x93\xFA\x96\x7B\x8C\xEA" "abc"},
        {ENC_KSC, "x\xC7\xD1\xB1\xDBy"},
    };
    for (const Case& c : cases) {
        QImage run(400, 40, QImage::Format_RGB32), pieces(400, 40, QImage::Format_RGB32);
        run.fill(Qt::gray);
        pieces.fill(Qt::gray);
        const BYTE* text = reinterpret_cast<const BYTE*>(c.bytes.data());
        DWORD n = DWORD(c.bytes.size());
        {
            CQtImageDevice device(&run, run.rect(), ScreenDefaultFont());
            CDC dc;
            dc.SetDevices(&device);
            dc.SetEncoding(c.nEncoding);
            dc.TextOut(7, 3, c.bytes.data(), int(n));
            dc.SetDevices(nullptr);
        }
        {
            CQtImageDevice device(&pieces, pieces.rect(), ScreenDefaultFont());
            CDC dc;
            dc.SetDevices(&device);
            dc.SetEncoding(c.nEncoding);
            int x = 7;
            for (DWORD i = 0; i < n;) {
                int len = DbcsUnitLength(c.nEncoding, text, i, n);
                dc.TextOut(x, 3, c.bytes.data() + i, len);
                x += dc.GetTextExtent(c.bytes.data() + i, len).cx;
                i += DWORD(len);
            }
            dc.SetDevices(nullptr);
        }
        EXPECT_EQ(DescribeDifference(run, pieces), "") << Hex(c.bytes);
    }
}

// A run goes to the painter as positioned glyph runs; its pixels must be
// those of one drawText per character at the measured cells, in every
// encoding, face and style, with CJK glyphs from fallback faces, units of
// two code points, units that do not decode, underlines, and under a clip
// that cuts through glyphs.
TEST_F(QtMeasure, AGlyphRunPaintLeavesThePixelsOfAPaintCharacterByCharacter) {
    const QRect clips[] = {QRect(0, 0, 900, 60), QRect(23, 9, 161, 17)};
    for (const RunFace& f : RUN_FACES) {
        std::shared_ptr<CQtFont> font = RunFont(f);
        for (const RunText& t : RUN_TEXTS) {
            for (const QRect& clip : clips) {
                const BYTE* text = reinterpret_cast<const BYTE*>(t.bytes.data());
                std::vector<TextUnit> units = MeasuredUnits(*font, t, 5);
                const int x = units.back().x + units.back().cx;
                auto paint = [&](bool runs) {
                    QImage image(900, 60, QImage::Format_RGB32);
                    image.fill(Qt::gray);
                    QPainter painter(&image);
                    painter.setClipRect(clip);
                    // Twice: the second paint of the run finds its glyphs cached.
                    for (int pass = 0; pass < 2; ++pass) {
                        if (runs)
                            PaintTextRun(painter, *font, t.nEncoding, 5, 4, text, units.data(),
                                         int(units.size()), x - 5);
                        else
                            PaintTextRunPerCharacter(painter, *font, t.nEncoding, 5, 4, text,
                                                     units.data(), int(units.size()), x - 5);
                    }
                    return image;
                };
                QImage runs = paint(true), characters = paint(false);
                EXPECT_EQ(DescribeDifference(runs, characters), "")
                    << (f.face[0] ? f.face : "default") << " " << Hex(t.bytes);
                QImage blank(900, 60, QImage::Format_RGB32);
                blank.fill(Qt::gray);
                EXPECT_NE(DescribeDifference(runs, blank), "");
            }
        }
    }
}

// Under UTF-8 a letter with its marks is drawn as the character they
// compose where there is one, in every face of the table: the default face
// has the letters but not every mark, and a mark from a fallback face is not
// placed over a letter of another face (a diaeresis would stand beside its
// e). The pixels and the width equal those of the composed character's.
TEST_F(QtMeasure, UnderUtf8ALetterWithAMarkIsDrawnAsTheCharacterTheyCompose) {
    const struct {
        const char* decomposed;
        const char* composed;
    } pairs[] = {
        {"e\xCC\x88", "\xC3\xAB"},        // e + diaeresis: ë
        {"u\xCC\x88", "\xC3\xBC"},        // ü
        {"e\xCC\x81", "\xC3\xA9"},        // é
        {"A\xCC\x8A", "\xC3\x85"},        // Å
        {"e\xCC\x82\xCC\x81", "\xE1\xBA\xBF"},  // e + circumflex + acute: ế
    };
    for (const RunFace& f : RUN_FACES) {
        std::shared_ptr<CQtFont> font = RunFont(f);
        auto paint = [&](const char* bytes, int* pcx) {
            const RunText t{ENC_UTF8, bytes};
            std::vector<TextUnit> units = MeasuredUnits(*font, t, 5);
            EXPECT_EQ(units.size(), 1u) << Hex(t.bytes);
            *pcx = units.empty() ? 0 : units[0].cx;
            QImage image(80, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            PaintTextRun(painter, *font, ENC_UTF8, 5, 4, reinterpret_cast<const BYTE*>(bytes), units.data(),
                         int(units.size()), *pcx);
            return image;
        };
        for (const auto& p : pairs) {
            int cxDecomposed = 0, cxComposed = 0;
            const QImage decomposed = paint(p.decomposed, &cxDecomposed);
            const QImage composed = paint(p.composed, &cxComposed);
            EXPECT_EQ(cxDecomposed, cxComposed) << (f.face[0] ? f.face : "default") << " " << Hex(p.decomposed);
            EXPECT_EQ(DescribeDifference(decomposed, composed), "")
                << (f.face[0] ? f.face : "default") << " " << Hex(p.decomposed);
        }
    }
}

// The soft hyphen is shown as a hyphen in a cell of its own, on the screen
// and on the printed page (both paint per character or by glyph runs, which
// the test above holds alike): its advance is a hyphen's, and it has ink.
TEST_F(QtMeasure, ASoftHyphenIsAHyphenInACellOfItsOwn) {
    std::shared_ptr<CQtFont> font = ScreenDefaultFont();
    const int hyphen = font->Advance(ENC_LATIN1, reinterpret_cast<const BYTE*>("-"), 1);
    ASSERT_GT(hyphen, 0);
    for (const RunText& t : {RunText{ENC_LATIN1, "\xAD"}, RunText{ENC_KSC, "\xA1\xA9"}}) {
        std::vector<TextUnit> units = MeasuredUnits(*font, t, 5);
        ASSERT_EQ(units.size(), 1u) << Hex(t.bytes);
        EXPECT_EQ(units[0].cx, hyphen) << Hex(t.bytes);
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintTextRunPerCharacter(painter, *font, t.nEncoding, 5, 4,
                                     reinterpret_cast<const BYTE*>(t.bytes.data()), units.data(), 1, units[0].cx);
        }
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 5; x < 5 + units[0].cx; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(ink, 0) << Hex(t.bytes);
    }
}

// The screen device copies a run's cells from the font where no unit's ink
// leaves its cell; the pixels must be those of one drawText per character,
// over pixels already drawn (the cells replace the fill too), at pixel
// ratios 1 and 2, under clips that cut through glyphs and a clip of two
// pieces, for every face of the table (the italic and underlined ones fall
// back to drawing where they must). The default font's CJK text must take
// the copy, or this would compare drawing with drawing.
TEST_F(QtMeasure, ARunCopiedFromCellsLeavesThePixelsOfAPaintCharacterByCharacter) {
    const QRegion clips[] = {QRegion(0, 0, 900, 60), QRegion(23, 9, 161, 17),
                             QRegion(0, 0, 40, 60) | QRegion(61, 12, 300, 9)};
    for (int nDpr : {1, 2}) {
        for (const RunFace& f : RUN_FACES) {
            std::shared_ptr<CQtFont> font = RunFont(f);
            for (const RunText& t : RUN_TEXTS) {
                const BYTE* text = reinterpret_cast<const BYTE*>(t.bytes.data());
                std::vector<TextUnit> units = MeasuredUnits(*font, t, 5);
                const int n = int(units.size());
                const int cx = units.back().x + units.back().cx - 5;
                for (const QRegion& clip : clips) {
                    auto fresh = [&] {
                        QImage image(900 * nDpr, 60 * nDpr, QImage::Format_RGB32);
                        image.setDevicePixelRatio(nDpr);
                        image.fill(Qt::gray);
                        return image;
                    };
                    // A first run two pixels off, then the run over it.
                    QImage copied = fresh(), drawn = fresh();
                    {
                        CQtImageDevice device(&copied, clip, font);
                        std::vector<TextUnit> shifted = MeasuredUnits(*font, t, 7);
                        device.DrawText(t.nEncoding, 7, 6, text, shifted.data(), n, cx);
                        device.DrawText(t.nEncoding, 5, 4, text, units.data(), n, cx);
                    }
                    {
                        QPainter painter(&drawn);
                        painter.setClipRegion(clip);
                        std::vector<TextUnit> shifted = MeasuredUnits(*font, t, 7);
                        PaintTextRunPerCharacter(painter, *font, t.nEncoding, 7, 6, text,
                                                 shifted.data(), n, cx);
                        PaintTextRunPerCharacter(painter, *font, t.nEncoding, 5, 4, text,
                                                 units.data(), n, cx);
                    }
                    EXPECT_EQ(DescribeDifference(copied, drawn), "")
                        << (f.face[0] ? f.face : "default") << " x" << nDpr << " "
                        << Hex(t.bytes);
                }
            }
        }
        // Mail text: Chinese, Japanese and Korean with ASCII words and
        // full-width punctuation.
        const RunText mail[] = {
            {ENC_BIG5, "\xA4\xA4\xA4\xE5 is Chinese\xA1\x41\xA1\x43 mail"},
            {ENC_GB, "\xD6\xD0\xCE\xC4x\xA3\xAC\xA1\xA3 mixed"},
            {ENC_SJIS, "\x93\xFA\x96\x7B\x8C\xEA" "abc\x82\xA0\x83\x41"},
            {ENC_KSC, "x\xC7\xD1\xB1\xDBy \xA1\xA1"},
        };
        for (const RunText& t : mail) {
            std::vector<TextUnit> units = MeasuredUnits(*ScreenDefaultFont(), t, 5);
            QImage image(900 * nDpr, 60 * nDpr, QImage::Format_RGB32);
            image.setDevicePixelRatio(nDpr);
            EXPECT_TRUE(CopyTextRunCells(image, QRegion(0, 0, 900, 60), *ScreenDefaultFont(),
                                         t.nEncoding, 5, 4,
                                         reinterpret_cast<const BYTE*>(t.bytes.data()),
                                         units.data(), int(units.size()),
                                         units.back().x + units.back().cx - 5))
                << "x" << nDpr << " " << Hex(t.bytes);
        }
    }
}

// The tolerance of a run under the desktop's fonts passes what hinting
// moves (a grey level here and there) and nothing that a wrong paint
// changes: a glyph missing, drawn a pixel off, or cut by a clip.
TEST_F(QtMeasure, TheDesktopFontsToleranceTakesHintingButNoGlyphMissingShiftedOrClipped) {
    const RunText t = {ENC_KSC, "AVATAR x\xC7\xD1\xB1\xDBy"};
    std::shared_ptr<CQtFont> font = RunFont(RUN_FACES[1]);
    auto paint = [&](int x, QRect clip) {
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(clip);
        std::vector<TextUnit> units = MeasuredUnits(*font, t, x);
        PaintTextRunPerCharacter(painter, *font, t.nEncoding, x, 4,
                                 reinterpret_cast<const BYTE*>(t.bytes.data()), units.data(),
                                 int(units.size()), units.back().x + units.back().cx - x);
        return image;
    };
    const QRect all(0, 0, 300, 40);
    const QImage drawn = paint(5, all);
    // One grey level off in one pixel of ink, as the hinting of another
    // fallback face gave it.
    QImage hinted = drawn;
    bool found = false;
    for (int y = 0; y < hinted.height() && !found; ++y)
        for (int x = 0; x < hinted.width() && !found; ++x)
            if (Rgb(hinted, x, y) != 0xFFFFFF && Rgb(hinted, x, y) != 0) {
                QRgb p = hinted.pixel(x, y);
                hinted.setPixel(x, y, qRgb(qRed(p) + 1, qGreen(p) + 1, qBlue(p) + 1));
                found = true;
            }
    ASSERT_TRUE(found);
    EXPECT_NE(DescribeDifference(drawn, hinted, 0), "");
    EXPECT_EQ(DescribeDifference(drawn, hinted, DESKTOP_FONTS_TOLERANCE), "");

    QImage missingImage(300, 40, QImage::Format_RGB32);
    missingImage.fill(Qt::white);
    const QImage& missing = missingImage;
    const QImage shifted = paint(6, all), clipped = paint(5, QRect(0, 0, 300, 14));
    for (const QImage* wrong : {&missing, &shifted, &clipped})
        EXPECT_NE(DescribeDifference(drawn, *wrong, DESKTOP_FONTS_TOLERANCE), "");
}

// The CJK characters come out as glyphs, not as empty cells or boxes: each
// is drawn with ink, and two different characters look different.
TEST_F(QtMeasure, CjkCharactersAreDrawnWithTheirOwnGlyphs) {
    auto cell = [&](int nEncoding, const std::string& bytes) {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        CQtImageDevice device(&image, image.rect(), ScreenDefaultFont());
        CDC dc;
        dc.SetDevices(&device);
        dc.SetEncoding(nEncoding);
        dc.TextOut(0, 0, bytes.data(), int(bytes.size()));
        dc.SetDevices(nullptr);
        return image;
    };
    auto ink = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Rgb(image, x, y) != 0xFFFFFF;
        return n;
    };
    QImage zhong = cell(ENC_BIG5, "\xA4\xA4"), wen = cell(ENC_BIG5, "\xA4\xE5");
    QImage hira = cell(ENC_SJIS, "\x82\xA0"), hangul = cell(ENC_KSC, "\xC7\xD1");
    QImage bad = cell(ENC_SJIS, "\x85\x40");
    for (const QImage* image : {&zhong, &wen, &hira, &hangul})
        EXPECT_GT(ink(*image), 10);
    EXPECT_NE(DescribeDifference(zhong, wen), "");
    EXPECT_NE(DescribeDifference(zhong, bad), "");
    // The same character under GB comes from other bytes but looks the same.
    EXPECT_EQ(DescribeDifference(zhong, cell(ENC_GB, "\xD6\xD0")), "");
}

}  // namespace
