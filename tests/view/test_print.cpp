// Printing: the page count, one page of lines between the margins with its
// centred number, the printer-scaled font and layout for the page width, and
// the screen layout restored afterwards.
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/test_printer.h"
#include "framework/print.h"
#include "framework/print_info.h"
#include "view_fixture.h"

namespace {
std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? "\n" : "") + std::to_string(i);
    return s;
}

struct Job {
    CPrintInfo info;
    bool printed;
};

// A preview job (no print dialog) on the printer.
Job Print(CViewHarness& h, CTestPrinter& printer) {
    Job job;
    job.info.m_bPreview = TRUE;
    job.printed = AfxPrintDocument(&h.m_view, &printer, &job.info) != FALSE;
    return job;
}

// 300 dpi with room for 60 lines of 16 pixels between the margins.
CTestPrinter SixtyLinePrinter() { return CTestPrinter(300, 300, 2400, 300 + 60 * 16); }

TEST(Printing, PageCountFollowsTheLinesPerPage) {
    struct Case {
        int lines;
        UINT pages;
    };
    for (Case c : {Case{120, 2}, Case{121, 3}, Case{1, 1}, Case{60, 1}, Case{61, 2}}) {
        CViewHarness h;
        h.Load(Lines(c.lines));
        CTestPrinter printer = SixtyLinePrinter();
        Job job = Print(h, printer);
        EXPECT_TRUE(job.printed);
        EXPECT_EQ(job.info.GetMaxPage(), c.pages) << c.lines << " lines";
        EXPECT_EQ(printer.GetPages().size(), c.pages) << c.lines << " lines";
    }
}

TEST(Printing, APageHoldsItsLinesBetweenTheMarginsAndItsNumber) {
    CViewHarness h;
    h.Load(Lines(120));
    h.Select(0, 50);  // a selection is not printed
    CTestPrinter printer = SixtyLinePrinter();
    Print(h, printer);
    ASSERT_EQ(printer.GetPages().size(), 2u);
    const CPrintedPage& page = printer.GetPages()[1];
    ASSERT_EQ(page.m_texts.size(), 61u);  // 60 lines and the number
    EXPECT_EQ(page.m_texts[0].m_bytes, "60");
    EXPECT_EQ(page.m_texts[0].m_x, 150);
    EXPECT_EQ(page.m_texts[0].m_y, 150);
    EXPECT_EQ(page.m_texts[59].m_bytes, "119");
    EXPECT_EQ(page.m_texts[59].m_y, 150 + 59 * 16);
    // "-2-" is 30 pixels wide and 16 high, centred a quarter inch above
    // the bottom.
    const CPrintedText& number = page.m_texts[60];
    EXPECT_EQ(number.m_bytes, "-2-");
    EXPECT_EQ(number.m_x, (2400 - 30) / 2);
    EXPECT_EQ(number.m_y, 1260 - 75 - 8);
}

TEST(Printing, AnEmptyDocumentPrintsOnePageWithItsNumber) {
    CViewHarness h;
    CTestPrinter printer = SixtyLinePrinter();
    Print(h, printer);
    ASSERT_EQ(printer.GetPages().size(), 1u);
    ASSERT_EQ(printer.GetPages()[0].m_texts.size(), 1u);
    EXPECT_EQ(printer.GetPages()[0].m_texts[0].m_bytes, "-1-");
}

// When not even one line fits between the margins, each page carries one
// line instead of the page count dividing by zero.
TEST(Printing, APageTooShortForALineStillCarriesOne) {
    CViewHarness h;
    h.Load(Lines(3));
    CTestPrinter printer(300, 300, 2400, 310);
    Job job = Print(h, printer);
    EXPECT_EQ(job.info.GetMaxPage(), 3u);
    ASSERT_EQ(printer.GetPages().size(), 3u);
    EXPECT_EQ(printer.GetPages()[2].m_texts[0].m_bytes, "2");
}

// A 10-point font on a 96-dpi screen has height -13; a 300-dpi printer
// prints it 54 pixels high. The screen font comes back afterwards.
TEST(Printing, TheFontIsScaledToThePrinterAndRestored) {
    CViewHarness h;
    h.Load(Lines(100));
    h.m_view.m_logFont = LOGFONT{};
    h.m_view.m_logFont.lfHeight = -13;
    ASSERT_TRUE(h.m_view.m_font.CreateFontIndirect(&h.m_view.m_logFont));
    h.m_view.m_bHasFont = 1;
    CTestPrinter printer(300, 300, 2400, 300 + 54 * 10);
    Job job = Print(h, printer);
    const std::vector<LOGFONT>& made = h.m_platform.m_fonts.m_created;
    ASSERT_GE(made.size(), 3u);
    EXPECT_EQ(made[made.size() - 2].lfHeight, 54);
    EXPECT_EQ(made.back().lfHeight, -13);
    EXPECT_EQ(job.info.GetMaxPage(), 10u);  // ten lines of 54 pixels a page
    EXPECT_EQ(printer.GetPages()[1].m_texts[1].m_y, 150 + 54);
    EXPECT_EQ(h.m_view.GetLineHeight(), 13);
    EXPECT_EQ(h.m_view.m_bHasFont, 1);
}

TEST(Printing, AFontThatCannotBeMadeFallsBackToTheDefault) {
    CViewHarness h;
    h.Load(Lines(5));
    h.m_view.m_logFont = LOGFONT{};
    h.m_view.m_logFont.lfHeight = -13;
    ASSERT_TRUE(h.m_view.m_font.CreateFontIndirect(&h.m_view.m_logFont));
    h.m_view.m_bHasFont = 1;
    h.m_platform.m_fonts.FailAll(true);
    CTestPrinter printer = SixtyLinePrinter();
    Job job = Print(h, printer);
    h.m_platform.m_fonts.FailAll(false);
    EXPECT_TRUE(job.printed);
    EXPECT_EQ(h.m_view.m_bHasFont, 0);
    EXPECT_EQ(printer.GetPages()[0].m_texts[1].m_y, 150 + 16);  // the printer's own font
    EXPECT_EQ(h.m_view.GetLineHeight(), 16);
}

// The page is laid out for its width minus one inch, and the screen's
// layout comes back when the job ends.
TEST(Printing, ThePrintLayoutFollowsThePageWidthAndTheScreenComesBack) {
    ViewOptions o;
    o.cx = 100;
    o.wrap = 1;
    CViewHarness h(o);
    std::string para;
    for (int i = 0; i < 30; ++i)
        para += "word ";
    h.Load(para + "\nend");
    h.MoveCaretTo(h.m_doc.m_dwLength);
    h.Paint();
    std::string screen = h.Text();
    DWORD lines = h.m_doc.m_dwLineCount;
    ASSERT_GT(lines, 2u);
    // 600 pixels wide, 300 of them between the margins: "word " is 45, so
    // a printed line holds 6 words and the seventh's "word" part.
    CTestPrinter printer(100, 100, 400, 100 + 60 * 16);
    Print(h, printer);
    const CPrintedPage& page = printer.GetPages()[0];
    EXPECT_EQ(page.m_texts[0].m_bytes, "word word word word word word ");
    EXPECT_EQ(h.Text(), screen);
    EXPECT_EQ(h.m_doc.m_dwLineCount, lines);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

// Without Wrap Text a printed line is not broken at the page width.
TEST(Printing, WithoutWrapLongLinesRunIntoTheMargin) {
    CViewHarness h;
    h.Load(std::string(300, 'a'));
    CTestPrinter printer = SixtyLinePrinter();
    Print(h, printer);
    EXPECT_EQ(printer.GetPages()[0].m_texts[0].m_bytes, std::string(300, 'a'));
}

// Printing through the print dialog: the pages chosen are printed.
TEST(Printing, ThePrintDialogChoosesThePages) {
    CViewHarness h;
    h.Load(Lines(200));
    h.m_platform.m_dialogs.QueuePrintDialog(true, 2, 3);
    CTestPrinter printer = SixtyLinePrinter();
    CPrintInfo info;
    EXPECT_TRUE(AfxPrintDocument(&h.m_view, &printer, &info));
    ASSERT_EQ(printer.GetPages().size(), 2u);
    EXPECT_EQ(printer.GetPages()[0].m_texts[0].m_bytes, "60");
    EXPECT_EQ(printer.GetPages()[1].m_texts.back().m_bytes, "-3-");
}
}  // namespace

namespace {
// Tab stops on paper follow the printer font's "x", and the screen's come
// back afterwards.
TEST(Printing, TabStopsFollowThePrinterFont) {
    CViewHarness h;
    h.Load("a\tb");
    CTestPrinter printer = SixtyLinePrinter();
    CFakeFontMetrics big;
    big.SetUniformAdvance(20);
    printer.SetDefaultFont(big);
    Print(h, printer);
    const CPrintedPage& page = printer.GetPages()[0];
    ASSERT_GE(page.m_texts.size(), 3u);
    EXPECT_EQ(page.m_texts[1].m_bytes, "b");
    EXPECT_EQ(page.m_texts[1].m_x, 150 + 8 * 20);
    EXPECT_EQ(h.m_view.m_nTabWidth, 80);
}
}  // namespace
