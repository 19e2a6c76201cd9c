// Printing from the real main window to a PDF file (the page count and the
// page numbers read back with poppler's tools), print preview with its page
// count setting, and the settings file written at exit.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QLabel>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_print_preview.h"
#include "framework/qt/qt_print_progress.h"
#include "framework/qt/qt_printer_dc.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"

namespace {

// Drives File > Print, Print Setup and print preview through the real window and checks what comes
// out: a PDF, the preview's images or the settings file. The commands open modal dialogs and
// return only when these are finished, so each test pushes its dialog script first, lets the
// script record what it sees into local variables, and checks those after the command. The printer
// belongs to the platform and is shared: the helper that sends it to a file and the one that works
// out the page count use the same object the program prints with.
class QtPrinting : public QtAppTest {
protected:
    // Changes the platform's own printer in place, so it has to run before the print command; the
    // job then lands in out.pdf under the test's path.
    void PrintToPdf() {
        QPrinter& printer = m_platform.GetPrintHost().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Path("out.pdf")));
    }
    // Pages the document needs on the program's printer with its default
    // font: the lines between the half-inch margins, one line height each.
    int ExpectedPages() {
        CQtPrinterDC dc(&m_platform.GetPrintHost().GetPrinter());
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        int lh = tm.tmAscent + tm.tmDescent + tm.tmExternalLeading;
        // VERTRES less LOGPIXELSY is the page height less one inch, the two margins together. With
        // 6600 dots of height at 600 per inch and lines of 100 dots, perPage is 6000 / 100 = 60.
        int perPage = (dc.GetDeviceCaps(VERTRES) - dc.GetDeviceCaps(LOGPIXELSY)) / lh;
        // Rounds up without a remainder test: at 60 lines a page, 120 lines give 119 / 60 + 1 = 2
        // pages and 121 give 120 / 60 + 1 = 3. The line count must be at least 1, as the division
        // is unsigned.
        return int((Doc()->m_dwLineCount - 1) / DWORD(perPage)) + 1;
    }
    // Puts the whole text in with a single Commit. Numbering starts at 1 and every line ends in a
    // newline, so the caret is left on an empty line after line n.
    void TypeLines(int n) {
        QString text;
        for (int i = 1; i <= n; ++i)
            text += QStringLiteral("line %1 of the mail\n").arg(i);
        Commit(text);
    }
    // Returns the tool's standard output, or an empty string if it does not start or runs longer
    // than 20 seconds. The callers look for text in the result, so an empty one fails their
    // checks.
    static QString Tool(const QString& name, const QStringList& args) {
        QProcess p;
        p.start(name, args);
        if (!p.waitForFinished(20000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(QtPrinting, APrintedPdfHasThePagesTheTextNeedsAndTheirNumbers) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    Start();
    // Chosen before the text goes in: the editor starts in Latin 1, which has no codes for the
    // Chinese characters.
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文的信\n"));
    TypeLines(150);
    PrintToPdf();
    int nPages = ExpectedPages();
    // Three pages or more give the loop below a page that is neither first nor last.
    ASSERT_GE(nPages, 3);

    QString dialogTitle;
    QtDialogScript::Push([&](QDialog* d) {
        dialogTitle = d->windowTitle();
        // An ASSERT inside a script leaves only the lambda; the test body goes on. The title is
        // therefore stored first, to be compared in either case.
        ASSERT_NE(qobject_cast<QPrintDialog*>(d), nullptr);
        QMetaObject::invokeMethod(d, "accept");
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogTitle, QStringLiteral("Print"));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(Path("out.pdf"))));

    QString info = Tool(QStringLiteral("pdfinfo"), {QString::fromStdString(Path("out.pdf"))});
    // The newline in the pattern ends the number: when 3 pages are expected, "Pages: 30" does not
    // match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(nPages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("untitled"))) << "the job carries the document's title";
    for (int page = 1; page <= nPages; ++page) {
        // The same number after -f and -l limits the text to one page, so a page number found
        // there was printed on that very page; the final "-" sends the text to standard output,
        // where Tool() reads it.
        QString text = Tool(QStringLiteral("pdftotext"),
                            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                             QString::fromStdString(Path("out.pdf")), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("-%1-").arg(page))) << page;
        if (page == 1) {
            EXPECT_TRUE(text.contains(QString::fromUtf8("中文的信")));
            EXPECT_TRUE(text.contains(QStringLiteral("line 1 of the mail")));
        }
        if (page == nPages) {
            EXPECT_TRUE(text.contains(QStringLiteral("line 150 of the mail")));
        }
    }
    // The screen layout is back after printing.
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

// Print Setup chooses the printer and its options and prints nothing: its
// accept button says OK, not Print, and the choice stays for the next job.
TEST_F(QtPrinting, PrintSetupAcceptsWithOkAndPrintsNothing) {
    Start();
    QString title, accept;
    // Starts as true so that the EXPECT_FALSE below passes only if the script ran and read the
    // option.
    bool bPageRange = true;
    QtDialogScript::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<QPrintDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        title = d->windowTitle();
        auto* buttons = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        accept = buttons->button(QDialogButtonBox::Ok)->text();
        bPageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        QMetaObject::invokeMethod(d, "accept");
    });
    Menu(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(title, QStringLiteral("Print Setup"));
    EXPECT_EQ(accept, QStringLiteral("OK"));
    EXPECT_FALSE(bPageRange);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.pdf"))));
}

TEST_F(QtPrinting, PrintPreviewShowsThePagesAndKeepsItsPageCountAsASetting) {
    Start();
    TypeLines(150);
    int nPages = ExpectedPages();
    // Opened and closed unchanged, the setting stays "not chosen".
    int shownPages = 0, shownAtOnce = 0;
    QtDialogScript::Push([&](QDialog* d) {
        auto* preview = qobject_cast<CQtPrintPreview*>(d);
        ASSERT_NE(preview, nullptr);
        shownPages = int(preview->GetPageCount());
        shownAtOnce = preview->GetShownPages();
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(shownPages, nPages);
    // A setting of 0 shows one page, yet the setting itself is not turned into 1 by opening the
    // preview.
    EXPECT_EQ(shownAtOnce, 1);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 0);

    QtDialogScript::Push([&](QDialog* d) {
        for (QAction* a : d->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("twoPageAction"))
                a->trigger();
        // Leaving through reject() does not undo the choice: the setting is 2 afterwards.
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2);
    // Finish() comes before the read because the settings reach the file at exit.
    Finish();
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("PreviewPages=2")));

    // The next run opens the preview on two pages.
    m_app.reset();
    Start();
    int atOnce = 0;
    QtDialogScript::Push([&](QDialog* d) {
        atOnce = qobject_cast<CQtPrintPreview*>(d)->GetShownPages();
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(atOnce, 2);
}

// The preview draws the pages in view only: the first on opening, the next
// when the user moves, two side by side in the two-page view; none is kept
// once out of view. A page's image holds its text (dark pixels) on white.
TEST_F(QtPrinting, PreviewDrawsOnlyThePagesInViewAndTheNextWhenTheUserMoves) {
    Start();
    TypeLines(400);
    const int nPages = ExpectedPages();
    // With five pages or more, pages 2-3 are not the end of the document, and the End key below
    // still has somewhere to go.
    ASSERT_GE(nPages, 5);
    auto darkPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    QtDialogScript::Push([&](QDialog* d) {
        auto* preview = qobject_cast<CQtPrintPreview*>(d);
        ASSERT_NE(preview, nullptr);
        // Gives null when no action has the name; the cast there lets both returns deduce the same
        // pointer type.
        auto action = [&](const char* name) {
            for (QAction* a : d->findChildren<QAction*>())
                if (a->objectName() == QLatin1String(name))
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        auto* label = d->findChild<QLabel*>(QStringLiteral("pageLabel"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(preview->GetPageImages().size(), 1u);
        // GetPagesDrawn() is a running total. It goes 1 for the first page, 2 after the move to
        // page 2, and 4 after the switch to two pages, since page 2 is drawn again along with page
        // 3.
        EXPECT_EQ(preview->GetPagesDrawn(), 1) << "the first page only";
        EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(nPages));
        // A copy of its own, still there to compare with page 2 after the preview has moved on.
        const QImage first = preview->GetPageImages()[0];
        EXPECT_GT(darkPixels(first), 100);
        EXPECT_FALSE(action("prevPageAction")->isEnabled());

        action("nextPageAction")->trigger();
        ASSERT_EQ(preview->GetPageImages().size(), 1u);
        EXPECT_EQ(preview->GetPagesDrawn(), 2);
        EXPECT_EQ(preview->GetFirstShownPage(), 2u);
        EXPECT_EQ(label->text(), QStringLiteral("Page 2 of %1").arg(nPages));
        EXPECT_NE(preview->GetPageImages()[0], first);
        // Looking again draws nothing more.
        preview->GetPageImages();
        EXPECT_EQ(preview->GetPagesDrawn(), 2);

        action("twoPageAction")->trigger();
        ASSERT_EQ(preview->GetPageImages().size(), 2u);
        EXPECT_EQ(preview->GetPagesDrawn(), 4);
        EXPECT_EQ(label->text(), QStringLiteral("Pages 2-3 of %1").arg(nPages));
        QTest::keyClick(d, Qt::Key_End);
        // End makes the last page the first one shown even in the two-page view, so one image is
        // left instead of two.
        EXPECT_EQ(preview->GetFirstShownPage(), UINT(nPages));
        EXPECT_EQ(preview->GetPageImages().size(), 1u) << "the last page has no neighbour";
        EXPECT_FALSE(action("nextPageAction")->isEnabled());
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    // The checks above live in the script; without this one a preview that never opened would let
    // the test pass.
    EXPECT_EQ(QtDialogScript::Pending(), 0);
    // The screen layout is back once the preview is closed.
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

// Printing shows its progress; Cancel there ends the job after the page
// being printed, and the PDF holds the pages printed so far.
TEST_F(QtPrinting, CancelInTheProgressWindowStopsThePrintAfterTheCurrentPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    Start();
    TypeLines(400);
    PrintToPdf();
    // The whole text needs at least five pages, so the single page found at the end shows that the
    // job was cut short.
    ASSERT_GE(ExpectedPages(), 5);
    QString title, label;
    QtDialogScript::Push([&](QDialog* d) {
        // The progress comes up once the print dialog is accepted; Cancel is
        // clicked as soon as it shows.
        QTimer::singleShot(0, [&] {
            QProgressDialog* progress = CQtPrintProgress::GetActive();
            ASSERT_NE(progress, nullptr);
            title = progress->windowTitle();
            progress->cancel();
        });
        QMetaObject::invokeMethod(d, "accept");
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("Printing"));
    EXPECT_EQ(CQtPrintProgress::GetActive(), nullptr);
    QString info = Tool(QStringLiteral("pdfinfo"), {QString::fromStdString(Path("out.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
}

// Print... in the preview closes it and prints as File > Print does.
TEST_F(QtPrinting, PrintInThePreviewPrintsOnceThePreviewHasClosed) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    Start();
    TypeLines(150);
    PrintToPdf();
    const int nPages = ExpectedPages();
    QtDialogScript::Push([&](QDialog* d) {
        ASSERT_NE(qobject_cast<CQtPrintPreview*>(d), nullptr);
        // There is no reject() here: the triggered action itself must close the preview, or the
        // second dialog would not come.
        for (QAction* a : d->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("printAction"))
                a->trigger();
    });
    QString second;
    // Scripts are used in the order they were pushed: the first answers the preview, this one the
    // print dialog that follows. Both must wait ready, as the one Menu() call below runs through
    // both dialogs.
    QtDialogScript::Push([&](QDialog* d) {
        second = d->windowTitle();
        QMetaObject::invokeMethod(d, "accept");
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(second, QStringLiteral("Print"));
    QString info = Tool(QStringLiteral("pdfinfo"), {QString::fromStdString(Path("out.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(nPages)))) << info.toStdString();
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

TEST_F(QtPrinting, TheSettingsFileKeepsTheRecentFilesForTheNextRun) {
    Start();
    for (const char* name : {"a.txt", "b.txt"}) {
        // Both names are typed into the same document, so a.txt holds "a.txt" and b.txt holds
        // "a.txtb.txt", the text expected at the end.
        Type(QString::fromLatin1(name));
        AnswerFilePrompt(QString::fromStdString(Path(name)));
        Menu(ID_FILE_SAVE_AS);
    }
    Finish();
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString content = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("[Recent File List]"))) << content.toStdString();
    // The latest file comes first: b.txt was saved last and is File1, which moves a.txt to File2.
    EXPECT_TRUE(content.contains(QStringLiteral("File1=") + QString::fromStdString(Path("b.txt"))));
    EXPECT_TRUE(content.contains(QStringLiteral("File2=") + QString::fromStdString(Path("a.txt"))));

    m_app.reset();
    Start();
    // The item that reads "Recent File" and is disabled while the list is empty now carries its
    // number and the file name.
    QAction* first = MenuItem(ID_FILE_MRU_FILE1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("&1 "))) << first->text().toStdString();
    EXPECT_TRUE(first->text().endsWith(QStringLiteral("b.txt")));
    EXPECT_TRUE(first->isEnabled());
    first->trigger();
    Idle();
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - b.txt"));
    EXPECT_EQ(DocText(), "a.txtb.txt");
}

}  // namespace
