// Printing from the real main window to a PDF file (the page count and the
// page numbers read back with poppler's tools), print preview with its page
// count setting, and the settings file written at exit.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_printer_dc.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"

namespace {

class QtPrinting : public QtAppTest {
protected:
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
        int perPage = (dc.GetDeviceCaps(VERTRES) - dc.GetDeviceCaps(LOGPIXELSY)) / lh;
        return int((Doc()->m_dwLineCount - 1) / DWORD(perPage)) + 1;
    }
    void TypeLines(int n) {
        QString text;
        for (int i = 1; i <= n; ++i)
            text += QStringLiteral("line %1 of the mail\n").arg(i);
        Commit(text);
    }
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
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文的信\n"));
    TypeLines(150);
    PrintToPdf();
    int nPages = ExpectedPages();
    ASSERT_GE(nPages, 3);

    QString dialogTitle;
    QtDialogScript::Push([&](QDialog* d) {
        dialogTitle = d->windowTitle();
        ASSERT_NE(qobject_cast<QPrintDialog*>(d), nullptr);
        QMetaObject::invokeMethod(d, "accept");
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogTitle, QStringLiteral("Print"));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(Path("out.pdf"))));

    QString info = Tool(QStringLiteral("pdfinfo"), {QString::fromStdString(Path("out.pdf"))});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(nPages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("untitled"))) << "the job carries the document's title";
    for (int page = 1; page <= nPages; ++page) {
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

TEST_F(QtPrinting, PrintPreviewShowsThePagesAndKeepsItsPageCountAsASetting) {
    Start();
    TypeLines(150);
    int nPages = ExpectedPages();
    // Opened and closed unchanged, the setting stays "not chosen".
    int shownPages = 0;
    QtDialogScript::Push([&](QDialog* d) {
        auto* widget = d->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        shownPages = widget->pageCount();
        EXPECT_EQ(widget->viewMode(), QPrintPreviewWidget::SinglePageView);
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(shownPages, nPages);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 0);

    QtDialogScript::Push([&](QDialog* d) {
        for (QAction* a : d->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("facingModeAction"))
                a->trigger();
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(m_app->m_nNumPreviewPages, 2);
    Finish();
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("PreviewPages=2")));

    // The next run opens the preview on two pages.
    m_app.reset();
    Start();
    QPrintPreviewWidget::ViewMode mode = QPrintPreviewWidget::SinglePageView;
    QtDialogScript::Push([&](QDialog* d) {
        mode = d->findChild<QPrintPreviewWidget*>()->viewMode();
        d->reject();
    });
    Menu(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(mode, QPrintPreviewWidget::FacingPagesView);
}

TEST_F(QtPrinting, TheSettingsFileKeepsTheRecentFilesForTheNextRun) {
    Start();
    for (const char* name : {"a.txt", "b.txt"}) {
        Type(QString::fromLatin1(name));
        AnswerFilePrompt(QString::fromStdString(Path(name)));
        Menu(ID_FILE_SAVE_AS);
    }
    Finish();
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString content = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("[Recent File List]"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("File1=") + QString::fromStdString(Path("b.txt"))));
    EXPECT_TRUE(content.contains(QStringLiteral("File2=") + QString::fromStdString(Path("a.txt"))));

    m_app.reset();
    Start();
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
