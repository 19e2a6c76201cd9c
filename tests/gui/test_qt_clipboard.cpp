// The desktop clipboard: what Vellora puts there other programs read as
// UTF-8 text, Vellora itself gets every byte back, and text and Rich Text of
// other programs arrive in the form the view reads.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "framework/base/memory.h"
#include "framework/window/clipboard.h"
#include "framework/qt/qt_clipboard.h"
#include "gui_support.h"

namespace {

class QtClipboard : public QtBackendTest {
protected:
    QtClipboard() { QGuiApplication::clipboard()->clear(); }

    // What a view of the encoding copies: the block as the view makes it.
    void Copy(CTestView& view, const std::string& block) {
        ASSERT_TRUE(view.OpenClipboard());
        ASSERT_TRUE(EmptyClipboard());
        HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, DWORD(block.size()));
        std::memcpy(GlobalLock(hMem), block.data(), block.size());
        GlobalUnlock(hMem);
        ASSERT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
        ASSERT_TRUE(CloseClipboard());
    }
    // What a view of the encoding pastes: the block of the format, whole.
    std::string Paste(CTestView& view, UINT nFormat) {
        if (!view.OpenClipboard())
            return "<cannot open>";
        HGLOBAL hMem = GetClipboardData(nFormat);
        std::string bytes;
        if (hMem) {
            bytes.assign(reinterpret_cast<const char*>(GlobalLock(hMem)), GlobalSize(hMem));
            GlobalUnlock(hMem);
        } else {
            bytes = "<none>";
        }
        CloseClipboard();
        return bytes;
    }
    void PutFromOtherProgram(const char* type, const QByteArray& data) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(type), data);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    CTestView m_big5, m_gb;
    UINT m_cfRichText = RegisterClipboardFormat("Rich Text Format");
};

TEST_F(QtClipboard, OtherProgramsReadTheCopyAsUtf8TextWithTheirLineBreaks) {
    m_big5.m_nEncoding = ENC_BIG5;
    Copy(m_big5, Bytes("\xA4\xA4\xA4\xE5 abc\r\nline 2\0"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QString::fromUtf8("中文 abc\nline 2"));
    EXPECT_TRUE(mime->hasFormat(QString::fromLatin1(QT_MIME_VELLORA_BYTES)));
}

// A UTF-8 copy is offered as UTF-8 text under both plain names, a byte UTF-8
// cannot read as U+FFFD there only; the editor's own type keeps it.
TEST_F(QtClipboard, AUtf8CopyIsOfferedAsUtf8WithItsStrayBytesReplaced) {
    CTestView utf8;
    utf8.m_nEncoding = ENC_UTF8;
    const std::string block = Bytes("\xE4\xB8\xAD e\xCC\x81 \xF0\x9F\x91\x8D [\x80\xE4\xB8]\r\nx\0");
    Copy(utf8, block);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray want("\xE4\xB8\xAD e\xCC\x81 \xF0\x9F\x91\x8D [\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD]\nx");
    EXPECT_EQ(mime->text(), QString::fromUtf8(want));
    EXPECT_TRUE(mime->formats().contains(QStringLiteral("text/plain;charset=utf-8")));
    EXPECT_EQ(mime->data(QStringLiteral("text/plain;charset=utf-8")), want);
    CTestView other;
    other.m_nEncoding = ENC_UTF8;
    EXPECT_EQ(Hex(Paste(other, CF_TEXT)), Hex(block));
}

// Every byte a document can hold comes back from the clipboard exactly,
// whatever the pasting view's encoding and whether or not it decodes.
TEST_F(QtClipboard, CopyAndPasteInsideVelloraKeepsEveryByte) {
    m_big5.m_nEncoding = ENC_BIG5;
    m_gb.m_nEncoding = ENC_GB;
    std::string block = "\t\r\n";
    for (int b = 0x20; b <= 0xFF; ++b)
        block.push_back(char(b));
    block += "\x85\x40\xFF\xFF";  // no character in any table
    block.push_back('\0');
    Copy(m_big5, block);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Hex(Paste(m_gb, CF_TEXT)), Hex(block));
    EXPECT_EQ(Hex(Paste(m_big5, CF_TEXT)), Hex(block));
}

TEST_F(QtClipboard, TextOfOtherProgramsIsEncodedIntoThePastingDocumentsEncoding) {
    struct Case {
        int nEncoding;
        QString text;
        std::string block;
    } cases[] = {
        // Line ends come as they are; InsertText decides what they become.
        {ENC_GB, QString::fromUtf8("中文\r\nab"), Bytes("\xD6\xD0\xCE\xC4\r\nab\0")},
        {ENC_BIG5, QString::fromUtf8("中文"), Bytes("\xA4\xA4\xA4\xE5\0")},
        {ENC_SJIS, QString::fromUtf8("日本語\rx"), Bytes("\x93\xFA\x96\x7B\x8C\xEA\rx\0")},
        // Big5's one table: the euro sign (CP950's pair), é (HKSCS's), no
        // Hangul.
        {ENC_BIG5, QString::fromUtf8("€é한"), Bytes("\xA3\xE1\x88\x6D?\0")},
        {ENC_KSC, QString::fromUtf8("한글"), Bytes("\xC7\xD1\xB1\xDB\0")},
        {ENC_LATIN1, QString::fromUtf8("café 中"), Bytes("caf\xE9 ?\0")},
        // UTF-8 loses nothing.
        {ENC_UTF8, QString::fromUtf8("€é中😀"), Bytes("\xE2\x82\xAC\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\0")},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.text);
        CTestView view;
        view.m_nEncoding = c.nEncoding;
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_FALSE(IsClipboardFormatAvailable(m_cfRichText));
        EXPECT_EQ(Hex(Paste(view, CF_TEXT)), Hex(c.block)) << c.text.toStdString();
    }
}

// Some owners (terminals, older toolkits) offer their text only under this
// name; Qt's own text() does not see it.
TEST_F(QtClipboard, TextOfferedOnlyAsUtf8PlainTextPastesToo) {
    PutFromOtherProgram("text/plain;charset=utf-8", QByteArray("\xE4\xB8\xAD\xE6\x96\x87\r\nab"));
    ASSERT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    CTestView view;
    view.m_nEncoding = ENC_BIG5;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Line ends as they came, as for text/plain.
    EXPECT_EQ(Hex(Paste(view, CF_TEXT)), Hex(Bytes("\xA4\xA4\xA4\xE5\r\nab\0")));
}

TEST_F(QtClipboard, RichTextIsReadUnderEachOfItsDesktopNames) {
    EXPECT_EQ(CQtClipboard::MimeTypesOf(m_cfRichText),
              (QStringList{"text/rtf", "text/richtext", "application/rtf"}));
    for (const char* type : {"text/rtf", "text/richtext", "application/rtf"}) {
        PutFromOtherProgram(type, QByteArray("{\\rtf1 \\'d6\\'d0 x}"));
        EXPECT_TRUE(IsClipboardFormatAvailable(m_cfRichText)) << type;
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << type;
        EXPECT_EQ(Paste(m_gb, m_cfRichText), Bytes("{\\rtf1 \\'d6\\'d0 x}\0")) << type;
        EXPECT_EQ(Paste(m_gb, CF_TEXT), "<none>");
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(IsClipboardFormatAvailable(m_cfRichText));
}

TEST_F(QtClipboard, OneWindowHasItOpenAtATimeAndEmptyingClearsTheDesktopsClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(m_big5.OpenClipboard());
    EXPECT_FALSE(m_gb.OpenClipboard());
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // emptied, not yet closed
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(m_gb.OpenClipboard());
    CloseClipboard();
    // Without opening, nothing can be set, and the block is freed.
    long live = MemTest::LiveBlocks();
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), live);
}

}  // namespace
