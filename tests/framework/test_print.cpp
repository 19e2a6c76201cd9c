// The print loop over a printer context, and the test printer's record of
// what each page received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/headless/fake_font.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/test_printer.h"
#include "framework/docview/print.h"
#include "framework/docview/print_info.h"
#include "framework_test_views.h"

namespace {

using Log = std::vector<std::string>;

// Fixture for the print-loop tests. The platform is declared first, so it is built before the
// view, the printer and the print info and outlives them.
class PrintLoop : public ::testing::Test {
protected:
    // 300 pixels per inch both ways on a page of 2400 by 3150 pixels, which is 8 by 10.5 inches.
    PrintLoop() : m_printer(300, 300, 2400, 3150) {}
    // Passes the fixture's own m_info, so a test can set it up before the call and read the
    // current page from it while a page is being drawn.
    BOOL Print() { return AfxPrintDocument(&m_view, &m_printer, &m_info); }

    CHeadlessPlatform m_platform;
    CPrintLogView m_view;
    CTestPrinter m_printer;
    CPrintInfo m_info;
};

TEST_F(PrintLoop, PreparesBeginsPrintsEachPageThenEnds) {
    // The answer must be queued before Print runs, because nobody is there to answer the dialog.
    m_platform.m_dialogs.QueuePrintDialog(true);
    m_view.m_nPages = 3;
    std::vector<UINT> drawnPages;
    // The default OnPrint draws with OnDraw: here the page number.
    m_view.m_draw = [&](CDC* pDC) {
        EXPECT_TRUE(pDC->IsPrinting());
        // This is the object the loop itself updates, so the number read here is the page being
        // drawn.
        drawnPages.push_back(m_info.m_nCurPage);
        std::string number = "-" + std::to_string(m_info.m_nCurPage) + "-";
        pDC->TextOut(150, 3000, number.c_str(), static_cast<int>(number.size()));
    };
    EXPECT_TRUE(Print());
    // PrepareDC comes before the Print of the same page, so the view can set up the DC or end the
    // job before anything is drawn.
    EXPECT_EQ(m_view.m_log, (Log{"Prepare", "Begin", "PrepareDC 1", "Print 1", "PrepareDC 2",
                                 "Print 2", "PrepareDC 3", "Print 3", "End"}));
    EXPECT_EQ(m_printer.GetEvents(), (Log{"StartDoc ", "StartPage", "EndPage", "StartPage", "EndPage",
                                          "StartPage", "EndPage", "EndDoc"}));
    EXPECT_EQ(m_platform.m_dialogs.m_nPrintDialogs, 1);
    // With no margins taken off, the drawing rectangle is the full printable area in pixels.
    EXPECT_EQ(m_view.m_lastRectDraw, CRect(0, 0, 2400, 3150));
    EXPECT_EQ(drawnPages, (std::vector<UINT>{1, 2, 3}));

    // Each page recorded its own text.
    ASSERT_EQ(m_printer.GetPages().size(), 3u);
    // Pages are stored from index 0 but numbered from 1, so index 0 must hold "-1-".
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(m_printer.GetPages()[i].m_texts.size(), 1u);
        const CPrintedText& t = m_printer.GetPages()[i].m_texts[0];
        EXPECT_EQ(t.m_bytes, "-" + std::to_string(i + 1) + "-");
        EXPECT_EQ(t.m_x, 150);
        EXPECT_EQ(t.m_y, 3000);
    }
}

// Each case has its own view, printer and info, so no log carries over. Only the platform is
// shared, and it gets one queued dialog answer for each run.
TEST_F(PrintLoop, PrintsOnlyTheChosenAndKnownPages) {
    struct Case {
        const char* name;
        UINT nPages;      // set in OnBeginPrinting (0: unknown)
        UINT nFrom, nTo;  // chosen in the print dialog
        UINT nStopAt;     // OnPrepareDC ends the job on this page
        Log printed;
    };
    // The page count clips the chosen range: pages 2 to 9 of a 2-page document print page 2 alone.
    // With PRINT_PAGE_UNKNOWN as the upper end, the count or the view decides where printing
    // stops: stopping on page 3 of 5 leaves pages 1 and 2.
    const Case cases[] = {
        {"range", 5, 2, 3, 0, {"Print 2", "Print 3"}},
        {"range beyond the end", 2, 2, 9, 0, {"Print 2"}},
        {"unknown count prints page 1", 0, 1, PRINT_PAGE_UNKNOWN, 0, {"Print 1"}},
        {"view stops", 5, 1, PRINT_PAGE_UNKNOWN, 3, {"Print 1", "Print 2"}},
    };
    for (const Case& c : cases) {
        CPrintLogView view;
        view.m_nPages = c.nPages;
        view.m_nStopAt = c.nStopAt;
        CTestPrinter printer;
        CPrintInfo info;
        m_platform.m_dialogs.QueuePrintDialog(true, c.nFrom, c.nTo);
        EXPECT_TRUE(AfxPrintDocument(&view, &printer, &info)) << c.name;
        Log printed;
        // rfind at position 0 is a prefix test. It keeps "Print 2" and passes over "Prepare" and
        // "PrepareDC 2".
        for (const std::string& entry : view.m_log)
            if (entry.rfind("Print ", 0) == 0)
                printed.push_back(entry);
        EXPECT_EQ(printed, c.printed) << c.name;
        // Ending early must not skip the closing calls: the view still gets End and the printer
        // still gets EndDoc.
        EXPECT_EQ(view.m_log.back(), "End") << c.name;
        EXPECT_EQ(printer.GetEvents().back(), "EndDoc") << c.name;
        // A page is started only for a page that is printed.
        EXPECT_EQ(printer.GetPages().size(), c.printed.size()) << c.name;
    }
}

// Cancelling stops the job before Begin, so no End is due either.
TEST_F(PrintLoop, ACancelledPrintDialogPrintsNothing) {
    m_platform.m_dialogs.QueuePrintDialog(false);
    EXPECT_FALSE(Print());
    EXPECT_EQ(m_view.m_log, Log{"Prepare"});
    EXPECT_TRUE(m_printer.GetEvents().empty());
}

// Begin has already run when StartDoc fails, so End must still follow to let the view release what
// it set up. No page is prepared or printed in between.
TEST_F(PrintLoop, AJobThatCannotStartEndsPrintingAndSaysSo) {
    m_platform.m_dialogs.QueuePrintDialog(true);
    m_printer.FailStartDoc(true);
    m_view.m_nPages = 2;
    EXPECT_FALSE(Print());
    EXPECT_EQ(m_view.m_log, (Log{"Prepare", "Begin", "End"}));
    ASSERT_EQ(m_platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_platform.m_app.m_messageBoxes[0].text, "Could not start print job.");
    EXPECT_TRUE(m_printer.GetPages().empty());
}

// Preview skips the dialog but takes the view through the same sequence of calls as a real job.
TEST_F(PrintLoop, PreviewNeedsNoPrintDialog) {
    m_info.m_bPreview = TRUE;
    m_view.m_nPages = 1;
    EXPECT_TRUE(Print());
    EXPECT_EQ(m_platform.m_dialogs.m_nPrintDialogs, 0);
    EXPECT_EQ(m_view.m_log, (Log{"Prepare", "Begin", "PrepareDC 1", "Print 1", "End"}));
}

TEST(TestPrinter, MeasuresInPrinterPixelsAndRendersPagesWhenAsked) {
    CHeadlessPlatform platform;
    // Every number differs from the others, so a mix-up of the axes or of resolution and size
    // would show.
    CTestPrinter printer(300, 600, 800, 400);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 800);
    EXPECT_EQ(printer.GetDeviceCaps(VERTRES), 400);
    EXPECT_TRUE(printer.IsPrinting());

    // The printer font the view makes: 13 * 300 / 72 = 54 pixels high.
    LOGFONT lf{};
    // A negative height asks for the character height rather than the height of the whole cell.
    lf.lfHeight = -54;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    printer.SelectObject(&font);
    // Each fake glyph is 34 pixels wide at this height, so two take 68. The second glyph is looked
    // for at 100 + 34 = 134 below.
    EXPECT_EQ(printer.GetTextExtent("ab", 2).cx, 2 * 34);

    // Rendering is switched on before StartPage, so the page has an image from its beginning.
    printer.EnableRendering(true);
    printer.StartPage();
    printer.TextOut(100, 50, "ab", 2);
    printer.EndPage();
    ASSERT_EQ(printer.GetPages().size(), 1u);
    const CPixelImage& page = printer.GetPages()[0].m_image;
    EXPECT_EQ(page.Width(), 800);
    EXPECT_EQ(ReadFakeGlyph(page, 100, 50), 'a');
    EXPECT_EQ(ReadFakeGlyph(page, 134, 50), 'b');
}

}  // namespace
