// The input method's composition inside the caret's line: the rest of the
// line pushed right of it, the input method's formats and cursor, a long
// composition kept in sight at the right edge, the screen back to the
// view's own paint after the commit or a cancel, and the notice for a
// character the document's encoding lacks.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCharFormat>

#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_view_window.h"
#include "gui_support.h"
#include "qt_app_fixture.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

constexpr int kLine = 16;    // the caret's height: one display line
constexpr int kCaretY = 32;  // the caret's line: the third

void Compose(QWidget* pTarget, const QString& text, const QList<QInputMethodEvent::Attribute>& a = {}) {
    QInputMethodEvent e(text, a);
    QApplication::sendEvent(pTarget, &e);
}

QInputMethodEvent::Attribute Format(int nStart, int nLength, const QTextCharFormat& f) {
    return QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, nStart, nLength, f);
}

// A bare view window whose client image holds a pattern that tells every
// column apart, with its caret on the third line.
class QtComposition : public QtBackendTest {
protected:
    QtComposition() : m_wnd(&m_view) {
        m_wnd.resize(320, 120);
        m_wnd.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_wnd));
        Client()->setFocus();
        QApplication::processEvents();
        m_wnd.PaintInvalid();
        QImage& image = m_wnd.GetImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 0xFF, (x >> 5) * 40, 100 + (y & 0x3F)));
        m_wnd.CreateCaret(2, kLine);  // hidden: only the composition draws
    }
    QWidget* Client() { return m_wnd.GetClientWidget(); }
    QImage Shown() { return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int Width() { return m_wnd.GetImage().width(); }
    static int Advance(const QString& s) {
        return QFontMetrics(ScreenDefaultFont()->GetQFont()).horizontalAdvance(s);
    }
    // Columns [x0, x1) of the caret's line as shown equal the image's columns
    // moved by dx (shown x = image x + dx).
    void ExpectBandMoved(const QImage& shown, int x0, int x1, int dx) {
        int wrong = 0;
        for (int y = kCaretY; y < kCaretY + kLine; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Width()); ++x)
                wrong += Rgb(shown, x, y) != Rgb(m_wnd.GetImage(), x - dx, y);
        EXPECT_EQ(wrong, 0) << "columns " << x0 << " to " << x1 << " moved by " << dx;
    }
    // Dark pixels (the ink of the composition) in the columns [x0, x1).
    int Ink(const QImage& shown, int x0, int x1, int y0 = kCaretY, int y1 = kCaretY + kLine) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Width()); ++x)
                n += qGray(shown.pixel(x, y)) < 80;
        return n;
    }
    int CountColour(const QImage& shown, int x0, int x1, QRgb colour) {
        int n = 0;
        for (int y = kCaretY; y < kCaretY + kLine; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Width()); ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    void ExpectOtherLinesAsTheImage(const QImage& shown) {
        int wrong = 0;
        for (int y = 0; y < m_wnd.GetImage().height(); ++y)
            if (y < kCaretY || y >= kCaretY + kLine)
                for (int x = 0; x < Width(); ++x)
                    wrong += Rgb(shown, x, y) != Rgb(m_wnd.GetImage(), x, y);
        EXPECT_EQ(wrong, 0);
    }

    CLogView m_view;
    CQtViewWindow m_wnd;
};

TEST_F(QtComposition, InTheMiddleOfALineTheRestMovesRightOfIt) {
    m_wnd.SetCaretPos(60, kCaretY);
    const QString text = QStringLiteral("zhong wen");
    Compose(Client(), text);
    const int w = Advance(text);
    QImage shown = Shown();
    ExpectBandMoved(shown, 0, 60, 0);               // before the caret: in place
    // After it, pushed right (past the composition's cursor at its end).
    ExpectBandMoved(shown, 60 + w + 2, Width(), w);
    EXPECT_GT(Ink(shown, 60, 60 + w), 20) << "the composition is drawn between";
    ExpectOtherLinesAsTheImage(shown);
    EXPECT_TRUE(m_view.TypedBytes().empty()) << "the document has not changed";
    // With no cursor of its own the input method's cursor is at the end.
    EXPECT_EQ(Client()->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(60 + w, kCaretY, 2, kLine));

    // A cancel (an empty composition) shows the image again, unchanged.
    Compose(Client(), QString());
    EXPECT_EQ(DescribeDifference(Shown(), m_wnd.GetImage()), "");
    EXPECT_TRUE(m_view.TypedBytes().empty());
}

TEST_F(QtComposition, ClausesAndTheCursorAreDrawnAsTheInputMethodGivesThem) {
    m_wnd.SetCaretPos(40, kCaretY);
    const QString text = QString::fromUtf8("日本語を");
    QTextCharFormat plain;
    plain.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat selected;
    selected.setBackground(QColor(0, 0, 255));
    selected.setForeground(QColor(255, 255, 255));
    // Two clauses: "日本" converted, "語を" the one being converted now,
    // with the cursor after "日本".
    Compose(Client(), text,
            {Format(0, 2, plain), Format(2, 2, selected),
             QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1, QVariant())});
    const int xSplit = 40 + Advance(text.left(2));
    const int xEnd = 40 + Advance(text);
    QImage shown = Shown();
    EXPECT_EQ(CountColour(shown, 40, xSplit, qRgb(0, 0, 255)), 0) << "the first clause is plain";
    EXPECT_GT(CountColour(shown, xSplit + 2, xEnd, qRgb(0, 0, 255)), (xEnd - xSplit - 2) * kLine / 3)
        << "the second clause is highlighted";
    // The first clause's underline on the line's last row, none under the
    // highlighted one but its background.
    const int bottom = kCaretY + kLine - 1;
    EXPECT_GT(Ink(shown, 40, xSplit - 2, bottom, bottom + 1), (xSplit - 42) * 3 / 4);
    // The caret and the candidate window follow the input method's cursor.
    EXPECT_EQ(Client()->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(xSplit, kCaretY, 2, kLine));
    ExpectBandMoved(shown, xEnd, Width(), xEnd - 40);
}

TEST_F(QtComposition, ALongCompositionAtTheRightEdgeStaysInSight) {
    const int xCaret = Width() - 30;
    m_wnd.SetCaretPos(xCaret, kCaretY);
    const QString text = QStringLiteral("konnichiwa sekai");
    const int w = Advance(text);
    ASSERT_GT(xCaret + w, Width());
    Compose(Client(), text);
    // The band is shown moved left by just enough for the composition and
    // its cursor to end at the right edge.
    const int shift = xCaret + w + 2 - Width();
    QImage shown = Shown();
    ExpectBandMoved(shown, 0, xCaret - shift, -shift);
    EXPECT_GT(Ink(shown, Width() - 2 - Advance(QStringLiteral("ai")), Width() - 2), 5)
        << "the composition's end is on screen";
    EXPECT_EQ(Client()->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
              QRect(Width() - 2, kCaretY, 2, kLine));
    ExpectOtherLinesAsTheImage(shown);
    // The commit ends it: the image is shown where the view left it.
    Compose(Client(), QString());
    EXPECT_EQ(DescribeDifference(Shown(), m_wnd.GetImage()), "");
}

// In the real window: the view's screen after a commit or a cancel is what
// a fresh paint of the new text gives.
using QtCompositionInTheEditor = QtAppTest;

TEST_F(QtCompositionInTheEditor, AfterTheCommitOrACancelTheScreenIsAFreshPaint) {
    Start();
    Menu(ID_ENC_GB);
    Type(QStringLiteral("abcdefghij"));
    Key(Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Right);
    Compose(ViewWidget(), QStringLiteral("zhong"));
    Idle();
    EXPECT_EQ(DocText(), "abcdefghij");
    Compose(ViewWidget(), QString());  // cancelled
    Idle();
    PaintAll();
    EXPECT_EQ(DocText(), "abcdefghij");
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");

    Compose(ViewWidget(), QStringLiteral("zhong wen"));
    Commit(QString::fromUtf8("中文"));
    PaintAll();
    EXPECT_EQ(Hex(DocText()), Hex("abc\xD6\xD0\xCE\xC4" "defghij"));
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

TEST_F(QtCompositionInTheEditor, ACharacterTheEncodingLacksIsNamedInTheStatusBar) {
    Start();  // Latin-1
    QString asked;
    AnswerMessageBoxButton(QStringLiteral("Write as &?"), &asked);
    Commit(QString::fromUtf8("a中b"));
    EXPECT_EQ(asked.toStdString().substr(0, asked.toStdString().find('\n')),
              "These characters cannot be written in Latin-1: \xE4\xB8\xAD");
    EXPECT_EQ(DocText(), "a?b");
    EXPECT_EQ(Pane(0), QString::fromUtf8("中 cannot be written in Latin-1: typed as ?"));
    // A question mark of the user's own says nothing.
    Window()->FindPane(AFX_IDW_STATUS_BAR, 0)->clear();
    Type(QStringLiteral("?"));
    EXPECT_EQ(DocText(), "a?b?");
    EXPECT_EQ(Pane(0), QString());

    Menu(ID_ENC_BIG5);
    AnswerMessageBoxButton(QStringLiteral("Write as &?"));
    Commit(QString::fromUtf8("😀"));
    EXPECT_EQ(Pane(0), QString::fromUtf8("😀 cannot be written in Big5: typed as ?"));

    // Text another program put on the clipboard says the same when pasted.
    Menu(ID_ENC_SJIS);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x한y"));
    AnswerMessageBoxButton(QStringLiteral("Write as &?"));
    Menu(ID_EDIT_PASTE);
    EXPECT_EQ(DocText().substr(DocText().size() - 3), "x?y");
    EXPECT_EQ(Pane(0), QString::fromUtf8("한 cannot be written in Shift JIS: typed as ?"));
}

// A paste or a commit with characters the encoding lacks names all of them
// (the first few, then a count) before anything goes in: Cancel adds
// nothing, and converting to UTF-8 first keeps every character; Undo takes
// the paste back, then the conversion (the old bytes and encoding).
TEST_F(QtCompositionInTheEditor, TextTheEncodingLacksIsOfferedAConversionToUtf8First) {
    Start();
    Menu(ID_ENC_BIG5);
    Commit(QString::fromUtf8("中文 "));
    ASSERT_EQ(DocText(), "\xA4\xA4\xA4\xE5 ");
    AnswerMessageBoxButton(QStringLiteral("Cancel"));
    Commit(QString::fromUtf8("한"));
    EXPECT_EQ(DocText(), "\xA4\xA4\xA4\xE5 ") << "Cancel: nothing goes in";

    const QString pasted = QString::fromUtf8("한글 ☃ 😀 กขฃคฅฆ!");
    QGuiApplication::clipboard()->setText(pasted);
    QString asked;
    AnswerMessageBoxButton(QStringLiteral("Convert to &UTF-8"), &asked);
    Menu(ID_EDIT_PASTE);
    EXPECT_EQ(asked.toStdString(),
              "These characters cannot be written in Big5: \xED\x95\x9C \xEA\xB8\x80 \xE2\x98\x83 "
              "\xF0\x9F\x98\x80 \xE0\xB8\x81 \xE0\xB8\x82 \xE0\xB8\x83 \xE0\xB8\x84 and 2 more\n\n"
              "Convert the text to UTF-8 first, so that nothing is lost, or write each of them as \"?\"?");
    EXPECT_EQ(Doc()->m_nEncoding, ENC_UTF8);
    EXPECT_EQ(DocText(), "\xE4\xB8\xAD\xE6\x96\x87 " + pasted.toStdString());
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(DocText(), "\xE4\xB8\xAD\xE6\x96\x87 ");
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(DocText(), "\xA4\xA4\xA4\xE5 ");
    EXPECT_EQ(Doc()->m_nEncoding, ENC_BIG5);
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

// A commit over a selected word in each double-byte encoding, as the input
// method sends it: one Undo gives the word back (never a lone first half),
// and two commits are two steps.
struct CommitCase {
    const char* name;
    UINT nEncodingCommand;
    const char* utf8;   // what the input method commits
    const char* bytes;  // the same in the document's encoding
};

class QtCommitUndo : public QtAppTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(QtCommitUndo, OneUndoAfterACommitOverAWordGivesTheWordBack) {
    const CommitCase& c = GetParam();
    Start();
    Menu(c.nEncodingCommand);
    Type(QStringLiteral("Dear friend, meet"));
    Key(Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    Commit(QString::fromUtf8(c.utf8));
    Idle();
    ASSERT_EQ(Hex(DocText()), Hex(std::string("Dear ") + c.bytes + ", meet"));
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Hex(DocText()), Hex("Dear friend, meet"));
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(Hex(DocText()), Hex(std::string("Dear ") + c.bytes + ", meet"));
    Commit(QString::fromUtf8(c.utf8));
    Commit(QString::fromUtf8(c.utf8));
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Hex(DocText()), Hex(std::string("Dear ") + c.bytes + c.bytes + ", meet"));
    PaintAll();
    EXPECT_EQ(DescribeDifference(ViewWindow()->GetImage(), ViewWindow()->PaintFresh()), "");
}

const CommitCase kCommitCases[] = {
    {"gb", ID_ENC_GB, "你好", "\xC4\xE3\xBA\xC3"},
    {"big5", ID_ENC_BIG5, "你好", "\xA7\x41\xA6\x6E"},
    {"sjis", ID_ENC_SJIS, "日本", "\x93\xFA\x96\x7B"},
    {"ksc", ID_ENC_KSC, "한국", "\xC7\xD1\xB1\xB9"},
};
INSTANTIATE_TEST_SUITE_P(Encodings, QtCommitUndo, ::testing::ValuesIn(kCommitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The input method's cases in the real editor, as sequences of events.
class QtInputMethod : public QtAppTest {
protected:
    QImage Shown() { return ViewWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Image() { return ViewWindow()->GetImage().convertToFormat(QImage::Format_RGB32); }
    int CaretX() { return ViewWindow()->GetCaretRect().x(); }
    int CaretY() { return ViewWindow()->GetCaretRect().y(); }
    int LineHeight() { return ViewWindow()->GetCaretRect().height(); }
    QVariant Query(Qt::InputMethodQuery q) { return ViewWidget()->inputMethodQuery(q); }
    // Columns [x0, x1) of the caret's line as shown equal the image's
    // columns moved by dx; the count of those that differ.
    int MovedWrong(const QImage& shown, const QImage& image, int y0, int x0, int x1, int dx) {
        int wrong = 0;
        for (int y = y0; y < y0 + LineHeight(); ++y)
            for (int x = std::max({x0, 0, dx}); x < std::min({x1, image.width(), image.width() + dx}); ++x)
                wrong += shown.pixel(x, y) != image.pixel(x - dx, y);
        return wrong;
    }
    int Ink(const QImage& shown, int y0, int x0, int x1) {
        int n = 0;
        for (int y = y0; y < y0 + LineHeight(); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, shown.width()); ++x)
                n += qGray(shown.pixel(x, y)) < 80;
        return n;
    }
};

// Clicking elsewhere mid-composition ends it: the old line shows what the
// view painted (no composition, no stray cursor), the text is unchanged.
TEST_F(QtInputMethod, AMousePressMidCompositionEndsItAndRepaintsTheOldLine) {
    Start();
    Type(QStringLiteral("first line of text"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("second line"));
    Key(Qt::Key_Up);
    Key(Qt::Key_End);
    PaintAll();
    Compose(ViewWidget(), QStringLiteral("zhong wen zhong wen zhong wen zhong wen zhong wen zhong wen"));
    QApplication::processEvents();
    const int y = CaretY();
    auto oldLine = [&](const QImage& i) { return i.copy(0, y, i.width(), LineHeight()); };
    ASSERT_NE(DescribeDifference(oldLine(Shown()), oldLine(Image())), "") << "the composition shows";
    QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y + LineHeight() + 4));
    Idle();
    PaintAll();
    QApplication::processEvents();
    // The old line as the view painted it, and no composition anywhere: the
    // window shows the view's image but for the caret, on the next line now.
    EXPECT_EQ(DescribeDifference(oldLine(Shown()), oldLine(Image())), "");
    QImage shown = Shown();
    const QImage image = Image();
    const QRect caret = ViewWindow()->GetCaretRect();
    for (int yy = caret.top(); yy <= caret.bottom(); ++yy)
        for (int xx = caret.left(); xx <= caret.right(); ++xx)
            shown.setPixel(xx, yy, image.pixel(xx, yy));
    EXPECT_EQ(DescribeDifference(shown, image), "");
    EXPECT_EQ(DocText(), "first line of text\nsecond line");
    EXPECT_EQ(Doc()->m_dwCaretLine, 1u);
    // A commit the input method sends afterwards goes in where the caret now is.
    Commit(QStringLiteral("x"));
    EXPECT_EQ(DocText().substr(19), "sexcond line");
}

// Over a backwards selection the composition stands where the commit will
// go, the selection's start, with the selected text out of the picture;
// after the commit nothing jumps.
TEST_F(QtInputMethod, ACompositionOverABackwardsSelectionStandsWhereTheCommitGoes) {
    Start();
    Type(QStringLiteral("abc defgh ijk"));
    Key(Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Right);
    const int xStart = CaretX();
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right);
    const int xEnd = CaretX();
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Left, Qt::ShiftModifier);  // "defgh", caret at its start
    PaintAll();
    const QImage image = Image();
    const int y = CaretY();
    const QString text = QStringLiteral("zz");
    Compose(ViewWidget(), text);
    QApplication::processEvents();
    const QImage shown = Shown();
    const int w = QFontMetrics(ScreenDefaultFont()->GetQFont()).horizontalAdvance(text);
    EXPECT_EQ(MovedWrong(shown, image, y, 0, xStart, 0), 0) << "before it: in place";
    EXPECT_GT(Ink(shown, y, xStart, xStart + w), 10) << "the composition at the selection's start";
    EXPECT_EQ(MovedWrong(shown, image, y, xStart + w + 2, image.width(), xStart + w - xEnd), 0)
        << "after it the text behind the selection; the selection is out of sight";
    // Escape (an empty composition) shows the selection again.
    Compose(ViewWidget(), QString());
    QApplication::processEvents();
    EXPECT_EQ(DescribeDifference(Shown(), Image()), "");
    Compose(ViewWidget(), text);
    Commit(text);
    PaintAll();
    EXPECT_EQ(DocText(), "abc zz ijk");
    EXPECT_NEAR(CaretX(), xStart + w, 1);
}

// Text after a TAB keeps its place while the composition fits before the
// tab stop, as it will after the commit.
TEST_F(QtInputMethod, TextAfterATabStaysAtItsStopDuringAComposition) {
    Start();
    Type(QStringLiteral("a\tafter the tab"));
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    PaintAll();
    const QImage image = Image();
    const int y = CaretY();
    const int xCaret = CaretX();
    Compose(ViewWidget(), QStringLiteral("i"));
    QApplication::processEvents();
    const QImage shown = Shown();
    const int tab = View()->m_nTabWidth;
    ASSERT_GT(tab, 0);
    EXPECT_EQ(MovedWrong(shown, image, y, tab, image.width(), 0), 0) << "after the tab stop: in place";
    EXPECT_GT(Ink(shown, y, xCaret, tab), 0);
    Commit(QStringLiteral("i"));
    PaintAll();
    EXPECT_EQ(DescribeDifference(Image(), ViewWindow()->PaintFresh()), "");
}

// The input method reads the caret's paragraph, decoded, at most about a
// thousand characters each side of the caret.
TEST_F(QtInputMethod, TheSurroundingTextIsTheCaretsParagraphDecodedAndBounded) {
    Start();
    Menu(ID_ENC_GB);
    Commit(QString::fromUtf8("一二三\n四五六七\n八"));
    Key(Qt::Key_Up);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), QString::fromUtf8("四五六七"));
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 2);
    EXPECT_EQ(Query(Qt::ImAnchorPosition).toInt(), 2);
    EXPECT_EQ(Query(Qt::ImTextBeforeCursor).toString(), QString::fromUtf8("四五"));
    EXPECT_EQ(Query(Qt::ImTextAfterCursor).toString(), QString::fromUtf8("六七"));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 1);
    EXPECT_EQ(Query(Qt::ImAnchorPosition).toInt(), 2);
    EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), QString::fromUtf8("五"));

    // A long paragraph: a thousand characters each side.
    Key(Qt::Key_End);
    Commit(QString(3000, QChar(0x4E00)));
    for (int i = 0; i < 1500; ++i)
        Key(Qt::Key_Left);
    const QString around = Query(Qt::ImSurroundingText).toString();
    EXPECT_EQ(around.size(), 2000);
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 1000);
}

// Hanja conversion replaces the characters before the cursor: the commit
// says which, and they are replaced in the document's bytes.
TEST_F(QtInputMethod, ACommitReplacingSurroundingTextReplacesThoseBytes) {
    Start();
    Menu(ID_ENC_KSC);
    Commit(QString::fromUtf8("x한국y"));
    Key(Qt::Key_Left);
    QInputMethodEvent e(QString(), {});
    e.setCommitString(QString::fromUtf8("韓國"), -2, 2);
    QApplication::sendEvent(ViewWidget(), &e);
    Idle();
    PaintAll();
    EXPECT_EQ(QString::fromStdU32String(GetTextDecoder(ENC_KSC).Decode(
                  reinterpret_cast<const BYTE*>(DocText().data()), DWORD(DocText().size()))),
              QString::fromUtf8("x韓國y"));
    EXPECT_EQ(DescribeDifference(Image(), ViewWindow()->PaintFresh()), "");
}

}  // namespace
