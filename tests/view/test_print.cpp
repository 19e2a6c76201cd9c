// Printing: the page count, one page of lines between the margins with its
// centred number, the printer-scaled font and layout for the page width, and
// the screen layout restored afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "framework/headless/test_printer.h"
#include "framework/docview/print.h"
#include "framework/docview/print_info.h"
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

// --- Print preview, page by page -------------------------------------------------

bool SamePage(const CPrintedPage& a, const CPrintedPage& b) {
    if (a.m_texts.size() != b.m_texts.size())
        return false;
    for (size_t i = 0; i < a.m_texts.size(); ++i)
        if (a.m_texts[i].m_x != b.m_texts[i].m_x || a.m_texts[i].m_y != b.m_texts[i].m_y ||
            a.m_texts[i].m_bytes != b.m_texts[i].m_bytes)
            return false;
    return true;
}

// The preview draws any page, in any order and as often as the user looks at
// it, exactly as the print loop prints it: same lines, same places, same
// number. A wrapped text whose soft breaks differ on paper shows it.
TEST(PrintPreviewJob, EachPageShownIsThePrintedPageAndTheScreenComesBack) {
    ViewOptions narrow;
    narrow.cx = 90;
    narrow.wrap = 1;
    CViewHarness h(narrow);
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "line " + std::to_string(i) + (i % 7 == 0 ? " and some words to wrap on paper\n" : "\n");
    h.Load(text);
    h.MoveCaretTo(DWORD(text.size() / 2));
    const std::string screenText = h.Text();
    CTestPrinter printed(300, 300, 600, 300 + 60 * 16);
    Print(h, printed);
    ASSERT_GE(printed.GetPages().size(), 3u);
    ASSERT_EQ(h.Text(), screenText);

    CTestPrinter shown(300, 300, 600, 300 + 60 * 16);
    {
        CPrintPreviewJob job(&h.m_view, &shown);
        ASSERT_TRUE(job.Begin(1));
        EXPECT_EQ(job.GetPageCount(), printed.GetPages().size());
        const UINT order[] = {3, 1, 2, 3, 1};
        for (UINT nPage : order) {
            shown.StartPage();
            EXPECT_TRUE(job.DrawPage(nPage));
            shown.EndPage();
        }
        EXPECT_FALSE(job.DrawPage(0));
        EXPECT_FALSE(job.DrawPage(job.GetPageCount() + 1));
        ASSERT_EQ(shown.GetPages().size(), std::size(order));
        for (size_t i = 0; i < std::size(order); ++i)
            EXPECT_TRUE(SamePage(shown.GetPages()[i], printed.GetPages()[order[i] - 1]))
                << "page " << order[i];
        EXPECT_TRUE(shown.GetEvents().empty() ||
                    std::find(shown.GetEvents().begin(), shown.GetEvents().end(), "StartDoc ") ==
                        shown.GetEvents().end())
            << "a preview starts no job";
    }
    // Ended with the preview: the screen layout is back.
    EXPECT_EQ(h.Text(), screenText);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

// A progress that asks for Cancel once page nCancelAt has begun.
class CCancellingProgress : public IPrintProgress {
public:
    explicit CCancellingProgress(UINT nCancelAt) : m_nCancelAt(nCancelAt) {}
    void Start(const std::string&, UINT nFirst, UINT nLast) override {
        m_log.push_back("start " + std::to_string(nFirst) + " " + std::to_string(nLast));
    }
    void SetPage(UINT nPage) override {
        m_nPage = nPage;
        m_log.push_back("page " + std::to_string(nPage));
    }
    BOOL IsCancelled() override { return m_nPage >= m_nCancelAt; }
    void Finish() override { m_log.push_back("finish"); }
    std::vector<std::string> m_log;

private:
    UINT m_nCancelAt;
    UINT m_nPage = 0;
};

TEST(Printing, CancelEndsTheJobAfterThePageBeingPrinted) {
    CViewHarness h;
    h.Load(Lines(300));
    CTestPrinter printer = SixtyLinePrinter();
    CCancellingProgress progress(2);
    CPrintInfo info;
    info.m_bPreview = TRUE;  // no print dialog
    EXPECT_FALSE(AfxPrintDocument(&h.m_view, &printer, &info, &progress));
    EXPECT_EQ(progress.m_log, (std::vector<std::string>{"start 1 5", "page 1", "page 2", "finish"}));
    EXPECT_EQ(printer.GetEvents(), (std::vector<std::string>{"StartDoc ", "StartPage", "EndPage", "StartPage",
                                                             "EndPage", "EndDoc"}));
    ASSERT_EQ(printer.GetPages().size(), 2u);
    EXPECT_EQ(printer.GetPages()[1].m_texts.back().m_bytes, "-2-");

    // Not cancelled: every page, and the job printed to its end.
    CTestPrinter all = SixtyLinePrinter();
    CCancellingProgress never(99);
    CPrintInfo info2;
    info2.m_bPreview = TRUE;
    EXPECT_TRUE(AfxPrintDocument(&h.m_view, &all, &info2, &never));
    EXPECT_EQ(all.GetPages().size(), 5u);
    EXPECT_EQ(never.m_log.size(), 7u);
}
}  // namespace
