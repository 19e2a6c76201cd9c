// Editing in the real main window: typing and input-method text in the
// document encoding saved with Ctrl+S, opening a CR LF file, Wrap Text and
// Insert CR/LF through the menu, the desktop clipboard in text/plain and
// text/rtf, UUENCODE and UUDECODE, and the view's image against a fresh
// paint after edits.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <random>

#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_template_dialog.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

using QtEditing = QtAppTest;

TEST_F(QtEditing, TypedAndComposedTextIsSavedInTheDocumentEncodingWithCtrlS) {
    Start();
    Type(QStringLiteral("Hi"));
    Key(Qt::Key_Return);
    Menu(ID_ENC_SJIS);
    Commit(QString::fromUtf8("日本語"));
    Key(Qt::Key_Return);
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文"));
    Type(QStringLiteral("\t!"));
    EXPECT_EQ(Hex(DocText()), Hex("Hi\n\x93\xFA\x96\x7B\x8C\xEA\n\xA4\xA4\xA4\xE5\t!"));
    EXPECT_EQ(Pane(4), QStringLiteral("00000003"));

    std::string path = Path("typed.txt");
    AnswerFilePrompt(QString::fromStdString(path));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QtDialogScript::Shown().value(0), QStringLiteral("File Save As"));
    EXPECT_EQ(Hex(ReadFileBytes(path)), Hex("Hi\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n\xA4\xA4\xA4\xE5\t!"));
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - typed.txt"));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(QtEditing, ACrLfFileOpensWithLineFeedsAndItsName) {
    std::string path = Path("mail.txt");
    WriteFileBytes(path, "one\r\ntwo\r\n\xA4\xA4\r\n");
    Start();
    AnswerFilePrompt(QString::fromStdString(path));
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Hex(DocText()), Hex("one\ntwo\n\xA4\xA4\n"));
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - mail.txt"));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Pane(4), QStringLiteral("00000004"));
    // Saved again, the file is the same bytes.
    Type(QStringLiteral("x"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes(path), "one\r\ntwo\r\n\xA4\xA4\r\n");
}

TEST_F(QtEditing, WrapTextAndInsertCrLfThroughTheMenuFixTheLinesAsShown) {
    Start();
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    Type(words);
    Key(Qt::Key_Return);
    Type(QStringLiteral("second paragraph"));
    ASSERT_EQ(Doc()->m_dwLineCount, 2u);
    EXPECT_FALSE(MenuItem(ID_OPTIONS_WRAP)->isChecked());

    Menu(ID_OPTIONS_WRAP);
    EXPECT_TRUE(MenuItem(ID_OPTIONS_WRAP)->isChecked());
    DWORD wrappedLines = Doc()->m_dwLineCount;
    EXPECT_GT(wrappedLines, 3u);  // the long paragraph now takes several lines
    EXPECT_NE(DocText().find('\r'), std::string::npos);

    Menu(ID_TOOLS_INSERT_CRLF);
    EXPECT_FALSE(MenuItem(ID_OPTIONS_WRAP)->isChecked());
    std::string text = DocText();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Each shown line is a line now, and an empty line ends the paragraph.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(wrappedLines));
    EXPECT_NE(text.find("\n\nsecond paragraph"), std::string::npos);

    Menu(ID_TOOLS_DELETE_CRLF);
    EXPECT_TRUE(MenuItem(ID_OPTIONS_WRAP)->isChecked());
    text = DocText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(QtEditing, CopyGivesOtherProgramsTextAndPasteTakesTheirTextAndRichText) {
    Start();
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文 abc"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("2nd"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("中文 abc\n2nd"));

    // Pasted back in place of the selection, byte for byte.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Hex(DocText()), Hex("\xA4\xA4\xA4\xE5 abc\n2nd"));

    // Text of another program goes into the document's encoding.
    Menu(ID_ENC_GB);
    Key(Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(" 简体中文"));
    Idle();
    EXPECT_TRUE(MenuItem(ID_EDIT_PASTE)->isEnabled());
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Hex(DocText()), Hex("\xA4\xA4\xA4\xE5 abc\n2nd \xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4"));

    // Rich Text comes in as plain text, its escaped bytes as they stand.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b \\'d6\\'d0}\\par x}"));
    mime->setText(QStringLiteral("ignored"));
    QGuiApplication::clipboard()->setMimeData(mime);
    Idle();
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Hex(DocText()), Hex("\xD6\xD0\nx"));
    QGuiApplication::clipboard()->clear();
    Idle();
    EXPECT_FALSE(MenuItem(ID_EDIT_PASTE)->isEnabled());
}

// Text from outside through the real QClipboard: a lone CR is dropped and
// CR LF breaks the line, as InsertText does with any text; characters go in
// as the encoding's table has them; Rich Text \uN characters go in
// as the same bytes, ahead of the plain text beside them.
TEST_F(QtEditing, PastedTextArrivesAsTheBytesTypedTextWouldBe) {
    Start();
    QGuiApplication::clipboard()->setText(QStringLiteral("ONE\rTWO\r\nTHREE"));
    Idle();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(DocText(), "ONETWO\nTHREE");

    Key(Qt::Key_A, Qt::ControlModifier);
    Menu(ID_ENC_BIG5);
    AnswerMessageBoxButton(QStringLiteral("Write as &?"));  // Big5 has no 한
    Commit(QString::fromUtf8("€한中"));
    EXPECT_EQ(Hex(DocText()), Hex("\xA3\xE1?\xA4\xA4"));

    Key(Qt::Key_A, Qt::ControlModifier);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"),
                  QByteArray("{\\rtf1\\ansi Dear \\u20013?\\u25991?\\par\r\n\\u-10916?}"));
    mime->setText(QString::fromUtf8("Dear 中文\n한"));
    QGuiApplication::clipboard()->setMimeData(mime);
    Idle();
    AnswerMessageBoxButton(QStringLiteral("Write as &?"));  // 한 again
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Hex(DocText()), Hex("Dear \xA4\xA4\xA4\xE5\n?"));
}

TEST_F(QtEditing, UuencodeThenUudecodeDocumentRestoresTheTextUnderTheEncodedName) {
    Start();
    Type(QStringLiteral("hello world"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("bye"));
    QString offered;
    QtDialogScript::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<CQtTemplateDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(dialog->Control(IDC_FILENAME));
        offered = edit->text();
        edit->setText(QStringLiteral("greet.txt"));
        qobject_cast<QPushButton*>(dialog->Control(IDOK))->click();
    });
    Menu(ID_UUENCODE_DOC);
    EXPECT_EQ(offered, QStringLiteral("untitled"));
    std::string encoded = DocText();
    EXPECT_NE(encoded.find("begin 600 greet.txt\n"), std::string::npos) << encoded;
    EXPECT_EQ(encoded.find("hello"), std::string::npos);
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - untitled"));

    Menu(ID_UUDECODE_DOC);
    EXPECT_EQ(DocText(), "hello world\nbye");
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - greet.txt"));
}

// The decoded text is no longer the encoded file's: Ctrl+S asks for a name
// (the decoded one, beside the encoded file), and Escape there leaves the
// encoded mail on disk byte for byte.
TEST_F(QtEditing, SaveAfterUudecodeDocumentAsksForANameAndEscapeKeepsTheEncodedFile) {
    Start();
    const std::string mail = "From: a friend\n\nbegin 644 ../notes/letter.txt\n"
                             "39&5A<B!A;&P-\"G-E92!Y;W4-\"@``\n`\nend\n";
    const std::string path = Path("mail.uue");
    WriteFileBytes(path, mail);
    AnswerFilePrompt(QString::fromStdString(path));
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(DocText(), mail);
    Menu(ID_UUDECODE_DOC);
    ASSERT_EQ(DocText(), "dear all\nsee you\n");
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - letter.txt"));

    QString title, proposed;
    QtDialogScript::Push([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr) << d->windowTitle().toStdString();
        title = fd->windowTitle();
        proposed = QDir(fd->directory()).absoluteFilePath(fd->selectedFiles().value(0));
        QTest::keyClick(fd, Qt::Key_Escape);
    });
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("File Save As"));
    EXPECT_EQ(proposed.toStdString(), Path("letter.txt"));
    EXPECT_EQ(ReadFileBytes(path), mail);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("letter.txt"))));
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - letter.txt"));
}

// A Big5 mail opened under Western and wrapped there: the encoding command
// shows the Chinese characters in every line at once, wrapped for them, as
// a window that opened the mail under Big5 shows it.
TEST_F(QtEditing, AnEncodingSwitchShowsTheTextAsOpenedUnderTheNewEncoding) {
    std::string mail;
    for (int i = 0; i < 30; ++i)
        mail += "x\xA7\xDA\xAD\xCC\xA9\xFA\xA4\xD1\xA4\x55\xA4\xC8\xA4\x54\xC2\x49 line " +
                std::to_string(i) + " \xA6\x62\xB9\xCF\xAE\xD1\xC0\x5D\xAA\xF9\xA4\x66\xA8\xA3\xAD\xB1\n";
    const std::string path = Path("big5.txt");
    WriteFileBytes(path, mail);
    auto open = [&] {
        AnswerFilePrompt(QString::fromStdString(path));
        Key(Qt::Key_O, Qt::ControlModifier);
        std::string text = DocText();
        std::erase(text, '\r');
        ASSERT_EQ(text, mail);
    };
    Start();
    Menu(ID_OPTIONS_WRAP);
    open();
    PaintAll();
    Menu(ID_ENC_BIG5);
    PaintAll();
    const QImage switched = ViewWindow()->GetImage();
    const std::string switchedText = DocText();
    EXPECT_EQ(DescribeDifference(switched, ViewWindow()->PaintFresh()), "");

    Finish();
    m_app.reset();
    Start();
    Menu(ID_ENC_BIG5);
    Menu(ID_OPTIONS_WRAP);
    open();
    PaintAll();
    EXPECT_EQ(DocText(), switchedText) << "the soft breaks follow Big5";
    EXPECT_EQ(DescribeDifference(switched, ViewWindow()->GetImage()), "");
}

// After edits, moves, selections and scrolling through the keyboard, the
// mouse and the wheel, the window's image equals a fresh paint of the same
// state: every strip the view repaints, moves or inverts is right.
TEST_F(QtEditing, TheImageAfterEditsEqualsAFreshPaint) {
    Start();
    Menu(ID_ENC_BIG5);
    Menu(ID_OPTIONS_WRAP);
    for (int i = 0; i < 40; ++i) {
        Commit(QString::fromUtf8("第%1行 中文和English混合的一行文字 line %1 ").arg(i));
        if (i % 3 == 0)
            Key(Qt::Key_Return);
    }
    PaintAll();
    ASSERT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");

    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                             Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    std::string trace;
    for (int step = 0; step < 60; ++step) {
        int op = pick(8);
        trace += std::to_string(op) + " ";
        switch (op) {
        case 0: Commit(QString::fromUtf8("字x")); break;
        case 1: Key(Qt::Key_Backspace); break;
        case 2: Key(moves[pick(8)], Qt::ShiftModifier); break;
        case 3: Key(moves[pick(8)]); break;
        case 4: Key(Qt::Key_Return); break;
        case 5: {
            QWheelEvent e(QPointF(20, 20), ViewWidget()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, pick(2) ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(ViewWidget(), &e);
            Idle();
            break;
        }
        case 6: {
            QPoint a(pick(300), pick(200)), b(pick(300), pick(200));
            QTest::mousePress(ViewWidget(), Qt::LeftButton, Qt::NoModifier, a);
            QTest::mouseMove(ViewWidget(), b);
            QTest::mouseRelease(ViewWidget(), Qt::LeftButton, Qt::NoModifier, b);
            Idle();
            break;
        }
        default: PaintAll(); break;
        }
    }
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "") << trace;
}

}  // namespace
