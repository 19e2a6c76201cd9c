// Device contexts: additive widths split by the document encoding, glyphs
// drawn at those widths, the two sides (measuring and drawing), inversion,
// and fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "framework/text/dbcs.h"
#include "framework/window/dc.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework/headless/image_device.h"
#include "framework_test_views.h"

namespace {

// Distinct advances, so every wrong split or sum shows: a 7, b 11, space 5,
// every other byte 13, every double-byte character 23.
CFakeFontMetrics OddFont() {
    CFakeFontMetrics metrics;
    metrics.m_advance.fill(13);
    metrics.SetAdvance('a', 7);
    metrics.SetAdvance('b', 11);
    metrics.SetAdvance(' ', 5);
    metrics.m_nPairAdvance = 23;
    return metrics;
}

class DeviceContext : public ::testing::Test {
protected:
    DeviceContext() : m_wnd(&m_view, 200, 40) {
        m_wnd.m_defaultFont = OddFont();
        m_wnd.Validate();
    }
    CHeadlessPlatform m_platform;
    CDrawingView m_view;
    CHeadlessWindow m_wnd;
};

struct ExtentCase {
    int nEncoding;
    const char* bytes;
    int cx;
};

void PrintTo(const ExtentCase& c, std::ostream* os) {
    *os << "encoding " << c.nEncoding << " \"";
    for (const char* p = c.bytes; *p; ++p)
        *os << "\\x" << std::hex << (static_cast<unsigned>(*p) & 0xFF) << std::dec;
    *os << "\"";
}

class TextExtent : public DeviceContext, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(TextExtent, IsTheSumOfTheCharactersAdvancesUnderTheEncoding) {
    const ExtentCase& c = GetParam();
    CClientDC dc(&m_view);
    dc.SetEncoding(c.nEncoding);
    CSize size = dc.GetTextExtent(c.bytes, static_cast<int>(std::strlen(c.bytes)));
    EXPECT_EQ(size.cx, c.cx);
    EXPECT_EQ(size.cy, 16);
}

INSTANTIATE_TEST_SUITE_P(
    All, TextExtent,
    ::testing::Values(
        ExtentCase{ENC_LATIN1, "ab a", 7 + 11 + 5 + 7},
        ExtentCase{ENC_LATIN1, "\xB0\xA1", 13 + 13},        // no pairs in Western
        ExtentCase{ENC_GB, "\xB0\xA1", 23},
        ExtentCase{ENC_GB, "a\xB0\xA1" "b", 7 + 23 + 11},
        ExtentCase{ENC_SJIS, "\xA4\x40", 13 + 13},          // a Big5 pair, not a Shift JIS one
        ExtentCase{ENC_BIG5, "\xA4\x40", 23},
        ExtentCase{ENC_SJIS, "\x82\xA0\x82", 23 + 13},      // a lone lead byte at the end
        ExtentCase{ENC_KSC, "\xB0\xA1\xB0", 23 + 13},
        ExtentCase{ENC_PROPRIETARY, "\x80\x80\x80\x80", 23 + 23},
        ExtentCase{ENC_GB, "\xB0\xB0\xB0", 23 + 13},        // pairs from the left
        ExtentCase{ENC_GB, "", 0}));

TEST_F(DeviceContext, WidthsAddUpOverAnySplitAtACharacterBoundary) {
    CClientDC dc(&m_view);
    std::mt19937 rng(7);
    for (int enc = 0; enc < ENC_COUNT; ++enc) {
        dc.SetEncoding(enc);
        for (int round = 0; round < 200; ++round) {
            BYTE text[24];
            int n = 1 + static_cast<int>(rng() % 24);
            for (int i = 0; i < n; ++i)
                text[i] = static_cast<BYTE>(rng() % 3 == 0 ? 'a' + rng() % 2 : 0x80 + rng() % 0x80);
            int whole = dc.GetTextExtent(text, n).cx;
            int sum = 0;
            for (DWORD i = 0; i < static_cast<DWORD>(n);) {
                int len = DbcsUnitLength(enc, text, i, static_cast<DWORD>(n));
                int prefix = dc.GetTextExtent(text, static_cast<int>(i)).cx;
                ASSERT_EQ(prefix, sum) << "encoding " << enc << " split at " << i;
                sum += dc.GetTextExtent(text + i, len).cx;
                i += static_cast<DWORD>(len);
            }
            ASSERT_EQ(whole, sum);
        }
    }
}

TEST_F(DeviceContext, TextOutDrawsEachCharacterAtItsAdditivePositionOnAnOpaqueBox) {
    {
        CClientDC dc(&m_view);
        dc.SetEncoding(ENC_GB);
        dc.TextOut(20, 10, "a\xB0\xA1" "b", 4);
    }
    const CPixelImage& img = m_wnd.GetImage();
    EXPECT_EQ(ReadFakeGlyph(img, 20, 10), 'a');
    EXPECT_EQ(ReadFakeGlyph(img, 27, 10), 0xB0);      // the pair's left half
    EXPECT_EQ(ReadFakeGlyph(img, 27 + 11, 10), 0xA1);  // its right half
    EXPECT_EQ(ReadFakeGlyph(img, 50, 10), 'b');
    // The box behind the run is the text background, just the run's width.
    EXPECT_EQ(img.At(20, 10), HEADLESS_TEXT_BACKGROUND);
    EXPECT_EQ(img.At(60, 25), HEADLESS_TEXT_BACKGROUND);
    EXPECT_EQ(img.At(61, 10), m_wnd.m_background);
    EXPECT_EQ(img.At(19, 10), m_wnd.m_background);
    EXPECT_EQ(img.At(20, 26), m_wnd.m_background);

    // Under Western the same bytes are four one-byte characters.
    {
        CClientDC dc(&m_view);
        dc.TextOut(20, 10, "a\xB0\xA1" "b", 4);
    }
    EXPECT_EQ(ReadFakeGlyph(img, 27, 10), 0xB0);
    EXPECT_EQ(ReadFakeGlyph(img, 40, 10), 0xA1);
    EXPECT_EQ(ReadFakeGlyph(img, 53, 10), 'b');
}

TEST_F(DeviceContext, InvertingTwiceRestoresAndOnceInvertsExactlyTheRectangle) {
    {
        CClientDC dc(&m_view);
        dc.TextOut(0, 0, "abab abab", 9);
    }
    CPixelImage before = m_wnd.GetImage();
    CClientDC dc(&m_view);
    ASSERT_TRUE(dc.BitBlt(5, 3, 30, 10, nullptr, 0, 0, DSTINVERT));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            bool inside = x >= 5 && x < 35 && y >= 3 && y < 13;
            ASSERT_EQ(m_wnd.GetImage().At(x, y), inside ? InvertPixel(before.At(x, y)) : before.At(x, y));
        }
    dc.BitBlt(5, 3, 30, 10, nullptr, 0, 0, DSTINVERT);
    // Partly outside the client area: the inside part is inverted, the rest ignored.
    dc.BitBlt(190, 30, 40, 40, nullptr, 0, 0, DSTINVERT);
    dc.BitBlt(190, 30, 40, 40, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(m_wnd.GetImage(), before);
    // Nothing but DSTINVERT with no source is supported.
    EXPECT_FALSE(dc.BitBlt(0, 0, 10, 10, nullptr, 0, 0, 0x00CC0020));
    EXPECT_FALSE(dc.BitBlt(0, 0, 10, 10, &dc, 0, 0, DSTINVERT));
    EXPECT_EQ(m_wnd.GetImage(), before);
}

TEST_F(DeviceContext, PrintPreviewMeasuresOnTheAttributeSideAndDrawsThereOnTheOutputSide) {
    // The printer's default font is twice as wide and taller than the screen's.
    CFakeFontMetrics printerFont;
    printerFont.SetUniformAdvance(20);
    printerFont.m_nAscent = 30;
    CDeviceCaps printerCaps;
    printerCaps.m_nLogPixelsX = printerCaps.m_nLogPixelsY = 300;
    CImageDevice printer(nullptr, printerFont, printerCaps);
    CPixelImage screen(200, 40, HEADLESS_WINDOW_BACKGROUND);
    CImageDevice output(&screen, CFakeFontMetrics(), CDeviceCaps());

    CDC dc;
    dc.SetDevices(&output, &printer);
    EXPECT_EQ(dc.GetTextExtent("abc", 3).cx, 60);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAscent, 30);
    dc.TextOut(0, 0, "abc", 3);
    EXPECT_EQ(ReadFakeGlyph(screen, 0, 0), 'a');
    EXPECT_EQ(ReadFakeGlyph(screen, 20, 0), 'b');
    EXPECT_EQ(ReadFakeGlyph(screen, 40, 0), 'c');
    EXPECT_EQ(screen.At(59, 5), HEADLESS_TEXT_BACKGROUND);  // the box spans the measured width
    EXPECT_EQ(screen.At(60, 5), HEADLESS_WINDOW_BACKGROUND);

    // A selected font goes to both sides.
    LOGFONT lf{};
    lf.lfHeight = -32;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_EQ(dc.SelectObject(&font), nullptr);
    EXPECT_EQ(dc.GetTextExtent("abc", 3).cx, 60);  // 32 * 10 / 16 each
    EXPECT_EQ(output.GetFont().m_advance['a'], 20);
    EXPECT_EQ(dc.SelectObject(nullptr), &font);
    EXPECT_EQ(dc.GetTextExtent("abc", 3).cx, 60);  // the printer's default again
    EXPECT_EQ(output.GetFont().m_advance['a'], 10);
    dc.SetDevices(nullptr);
}

TEST_F(DeviceContext, FontsComeFromTheirDescriptionOrFailAndLeaveTheDefault) {
    LOGFONT lf{};
    lf.lfHeight = -54;
    std::strcpy(lf.lfFaceName, "ZK Big5");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT back{};
    ASSERT_NE(font.GetLogFont(&back), 0);
    EXPECT_STREQ(back.lfFaceName, "ZK Big5");
    EXPECT_EQ(back.lfHeight, -54);

    CClientDC dc(&m_view);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 54);
    EXPECT_EQ(dc.GetTextExtent("a", 1).cx, 34);  // 54 * 10 / 16, rounded
    // Deleting a selected font leaves the context measuring with it.
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_FALSE(font.DeleteObject());
    EXPECT_EQ(font.GetLogFont(&back), 0);
    EXPECT_EQ(dc.GetTextExtent("a", 1).cx, 34);

    // A font that cannot be made: no font held; selecting it gives the default.
    m_platform.m_fonts.FailNth(1);
    EXPECT_FALSE(font.CreateFontIndirect(&lf));
    EXPECT_EQ(font.GetSafeHandle(), nullptr);
    dc.SelectObject(&font);
    EXPECT_EQ(dc.GetTextExtent("a", 1).cx, 7);
    EXPECT_TRUE(font.CreateFontIndirect(&lf));  // the hook fired once
    m_platform.m_fonts.FailAll(true);
    EXPECT_FALSE(font.CreateFontIndirect(&lf));
}

TEST_F(DeviceContext, APaintContextIsClippedToTheRegionAndAClientContextIsNot) {
    CRect region(10, 0, 30, 40);
    m_view.InvalidateRect(&region, FALSE);
    m_view.m_draw = [](CDC* pDC) { pDC->BitBlt(0, 0, 200, 40, nullptr, 0, 0, DSTINVERT); };
    CPixelImage before = m_wnd.GetImage();
    m_wnd.Paint();
    EXPECT_EQ(m_wnd.GetImage().At(10, 5), InvertPixel(before.At(10, 5)));
    EXPECT_EQ(m_wnd.GetImage().At(9, 5), before.At(9, 5));
    EXPECT_EQ(m_wnd.GetImage().At(30, 5), before.At(30, 5));

    CClientDC dc(&m_view);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 200, 40));
}

TEST(DeviceContextWithoutWindow, MeasuresWithTheFallbackFontAndDrawsNothing) {
    CDrawingView view;
    CClientDC dc(&view);
    dc.SetEncoding(ENC_GB);
    EXPECT_EQ(dc.GetTextExtent("ab\xB0\xA1", 4).cx, 8 + 8 + 16);
    TEXTMETRIC tm;
    EXPECT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading, 16);  // a line height to divide by
    EXPECT_TRUE(dc.TextOut(0, 0, "abc", 3));
    CRect box(1, 1, 2, 2);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    view.OnPaint();  // no host: nothing to validate, nothing drawn
}

}  // namespace
