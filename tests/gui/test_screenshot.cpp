// The main window with a mixed sample of Chinese, Japanese, Korean and
// Western text, wrapped: a Simplified Chinese (GB) document with a
// selection, and a Korean (KSC) document with the caret between two
// characters. The test checks what a reader of the picture checks: glyphs
// rather than empty or replacement cells, the highlight exactly over the
// selected characters, the caret at its character boundary. With
// VELLORA_SCREENSHOT set to a file name it also writes both windows, one
// above the other, as a PNG (scripts/screenshot.sh).
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "framework/text/dbcs.h"
#include "framework/window/dc.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

const char* const kChineseSample =
    "Vellora 邮件编辑器：简体中文、日本語のひらがなとカタカナ、English text. "
    "这是一段用来测试自动换行的中文句子，窗口变窄时在字符之间换行。";
const char* const kKoreanSample =
    "한국어 메일 편집기: 漢字와 한글을 함께 씁니다. Korean and English, 日本語 かな too. "
    "창의 너비에 맞추어 줄을 바꿉니다.";

class QtScreenshot : public QtAppTest {
protected:
    // Width of the text bytes [from, to) of the document as the view's
    // contexts measure them.
    int Width(DWORD from, DWORD to) {
        CClientDC dc(View());
        View()->OnPrepareDC(&dc);
        std::string text = DocText();
        return dc.GetTextExtent(text.data() + from, int(to - from)).cx;
    }
    int LineHeight() {
        CClientDC dc(View());
        View()->OnPrepareDC(&dc);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return tm.tmAscent + tm.tmDescent + tm.tmExternalLeading;
    }
    // The window as the desktop would show it, its caption drawn above.
    QImage Shot() {
        PaintAll();
        QImage body = Window()->grab().toImage();
        QFontMetrics fm(QApplication::font());
        int bar = fm.height() + 10;
        QImage shot(body.width(), body.height() + bar, QImage::Format_RGB32);
        shot.fill(QColor(0, 0, 128));
        QPainter p(&shot);
        p.setPen(Qt::white);
        p.drawText(QRect(8, 0, shot.width() - 16, bar), Qt::AlignVCenter, Window()->windowTitle());
        p.drawImage(0, bar, body);
        return shot;
    }
    // Every character of the first display line is drawn with ink of its own.
    void ExpectGlyphsOnFirstLine(int nEncoding) {
        std::string text = DocText();
        size_t end = text.find_first_of("\r\n");
        end = end == std::string::npos ? text.size() : end;
        const QImage& image = ViewWindow()->GetImage();
        int lh = LineHeight();
        int x = 0, nCjk = 0;
        for (DWORD i = 0; i < end;) {
            int len = DbcsUnitLength(nEncoding, reinterpret_cast<const BYTE*>(text.data()), i, DWORD(end));
            int cx = Width(i, i + DWORD(len));
            if (len == 2) {
                ++nCjk;
                int ink = 0;
                for (int y = 0; y < lh; ++y)
                    for (int px = x; px < x + cx && px < image.width(); ++px)
                        ink += Rgb(image, px, y) != 0xFFFFFF;
                EXPECT_GT(ink, 8) << "no glyph at byte " << i;
            }
            x += cx;
            i += DWORD(len);
        }
        EXPECT_GT(nCjk, 5);
    }
};

TEST_F(QtScreenshot, MixedCjkSampleWithSelectionAndWrap) {
    Start();
    Window()->resize(560, 300);
    Idle();

    // Simplified Chinese with Japanese kana and English, six characters selected.
    Menu(ID_ENC_GB);
    Menu(ID_OPTIONS_WRAP);
    Commit(QString::fromUtf8(kChineseSample));
    EXPECT_EQ(DocText().find('?'), std::string::npos) << "every character is in GB";
    EXPECT_GT(Doc()->m_dwLineCount, 2u) << "the sample wraps";
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 8; ++i)
        Key(Qt::Key_Right);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    PaintAll();
    ExpectGlyphsOnFirstLine(ENC_GB);

    // The highlight covers exactly the cells of the selected characters.
    DWORD a = View()->m_dwAnchor, c = Doc()->m_dwCaret;
    ASSERT_LT(a, c);
    View()->m_bSelection = FALSE;
    QImage plain = ViewWindow()->PaintFresh();
    View()->m_bSelection = TRUE;
    const QImage& image = ViewWindow()->GetImage();
    QRect inverted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Rgb(image, x, y) != Rgb(plain, x, y)) {
                ASSERT_EQ(Rgb(image, x, y), Rgb(plain, x, y) ^ 0xFFFFFFu) << x << "," << y;
                inverted |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(inverted.left(), Width(0, a));
    EXPECT_EQ(inverted.right() + 1, Width(0, c));
    EXPECT_EQ(inverted.top(), 0);
    EXPECT_LE(inverted.bottom() + 1, LineHeight());
    EXPECT_FALSE(ViewWindow()->IsCaretVisible());  // hidden while text is selected
    QImage chinese = Shot();

    // Korean with Hanja, Japanese and English, the caret after five characters.
    AnswerMessageBox(IDNO);
    Key(Qt::Key_N, Qt::ControlModifier);
    Menu(ID_ENC_KSC);
    Commit(QString::fromUtf8(kKoreanSample));
    EXPECT_EQ(DocText().find('?'), std::string::npos) << "every character is in KSC";
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right);
    PaintAll();
    ExpectGlyphsOnFirstLine(ENC_KSC);
    ASSERT_TRUE(ViewWindow()->IsCaretVisible());
    QRect caret = ViewWindow()->GetCaretRect();
    EXPECT_EQ(caret.topLeft(), QPoint(Width(0, Doc()->m_dwCaret), 0));
    EXPECT_EQ(caret.height(), LineHeight());
    QImage korean = Shot();
    QPoint inClient = ViewWidget()->mapTo(Window(), caret.topLeft() + QPoint(0, 2));
    int bar = korean.height() - Window()->height();
    EXPECT_EQ(Rgb(korean, inClient.x(), inClient.y() + bar),
              Rgb(ViewWindow()->GetImage(), caret.left(), caret.top() + 2) ^ 0xFFFFFFu)
        << "the caret is drawn inverted";

    QByteArray out = qgetenv("VELLORA_SCREENSHOT");
    if (!out.isEmpty()) {
        QImage both(std::max(chinese.width(), korean.width()), chinese.height() + korean.height() + 8,
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter p(&both);
        p.drawImage(0, 0, chinese);
        p.drawImage(0, chinese.height() + 8, korean);
        p.end();
        ASSERT_TRUE(both.save(QString::fromLocal8Bit(out), "PNG")) << out.toStdString();
    }
}

}  // namespace
