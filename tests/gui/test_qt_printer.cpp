// The printer context over QPrinter: the print loop makes one sheet per page
// of a PDF file, measures in printer pixels with a default font made for
// the printer's resolution, and a job that cannot start is reported.
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "framework/docview/app_host.h"
#include "framework/docview/print.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_printer_dc.h"
#include "gui_support.h"

namespace {

// Prints the page number of each of its pages at the top left.
class CPagesView : public CTestView {
public:
    BOOL OnPreparePrinting(CPrintInfo*) override { return TRUE; }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override { pInfo->SetMaxPage(m_nPages); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        std::string text = "page " + std::to_string(pInfo->m_nCurPage);
        pDC->TextOut(pDC->GetDeviceCaps(LOGPIXELSX) / 2, pDC->GetDeviceCaps(LOGPIXELSY) / 2, text.c_str(),
                     int(text.size()));
        m_rects.push_back(pInfo->m_rectDraw);
    }
    UINT m_nPages = 3;
    std::vector<CRect> m_rects;
};

// The number of pages of a PDF file, counted from its page objects.
int PdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QByteArray pdf = f.readAll();
    int n = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at, 12) != "/Type /Pages")
            ++n;
    return n;
}

using QtPrinter = QtBackendTest;

TEST_F(QtPrinter, ThePrintLoopMakesOneSheetPerPageInPrinterPixels) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("pages.pdf")));
    CPagesView view;
    CQtPrinterDC dc(&printer);
    CPrintInfo info;
    ASSERT_TRUE(AfxPrintDocument(&view, &dc, &info));
    EXPECT_EQ(PdfPageCount(dir.filePath(QStringLiteral("pages.pdf"))), 3);
    ASSERT_EQ(view.m_rects.size(), 3u);
    EXPECT_EQ(view.m_rects[0], CRect(0, 0, printer.width(), printer.height()));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), printer.logicalDpiY());

    // The default font is 12 points at the printer's resolution.
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    int em = 12 * printer.logicalDpiY() / 72;
    EXPECT_GE(tm.tmHeight, em);
    EXPECT_LT(tm.tmHeight, 2 * em);
}

TEST_F(QtPrinter, AJobThatCannotStartIsReportedAndPrintsNothing) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x/out.pdf"));
    CPagesView view;
    CQtPrinterDC dc(&printer);
    CPrintInfo info;
    QString text;
    QtDialogScript::Push([&](QDialog* d) {
        text = d->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        d->reject();
    });
    EXPECT_FALSE(AfxPrintDocument(&view, &dc, &info));
    EXPECT_EQ(text, QStringLiteral("Could not start print job."));
    EXPECT_TRUE(view.m_rects.empty());
}

}  // namespace
