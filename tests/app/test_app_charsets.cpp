// Mail charsets at the edges of the editor: a file whose bytes the load
// would lose is asked about on every way in (command line, File Open, the
// recent-file list); a mail charset is offered converted, as a copy without
// a path, and the original file stays as it was; Save As writes converted
// copies. The expected bytes come from the iconv program, a peer that reads
// and writes these charsets on its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "document/kept_bytes.h"
#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "res/resource.h"

namespace {

// "件名: 会議\n山田様\n明日の会議は午後三時からです。\n": a short Japanese
// mail, written here in UTF-8.
const std::string kJapanese =
    "\xE4\xBB\xB6\xE5\x90\x8D: \xE4\xBC\x9A\xE8\xAD\xB0\n"
    "\xE5\xB1\xB1\xE7\x94\xB0\xE6\xA7\x98\n"
    "\xE6\x98\x8E\xE6\x97\xA5\xE3\x81\xAE\xE4\xBC\x9A\xE8\xAD\xB0\xE3\x81\xAF\xE5\x8D\x88\xE5\xBE\x8C"
    "\xE4\xB8\x89\xE6\x99\x82\xE3\x81\x8B\xE3\x82\x89\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82\n";

// "简体中文测试，今天天气很好。我们明天见面吧。"
const std::string kChinese =
    "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95\xEF\xBC\x8C\xE4\xBB\x8A"
    "\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD\xE3\x80\x82\xE6\x88\x91\xE4\xBB\xAC"
    "\xE6\x98\x8E\xE5\xA4\xA9\xE8\xA7\x81\xE9\x9D\xA2\xE5\x90\xA7\xE3\x80\x82\n";

// The iconv program's output for the bytes, from one charset to another.
std::string Iconv(const std::string& bytes, const char* from, const char* to, const std::string& dir) {
    const std::string in = dir + "/iconv-in", out = dir + "/iconv-out";
    WriteBytes(in, bytes);
    const std::string cmd = std::string("iconv -f ") + from + " -t " + to + " '" + in + "' > '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::remove(in.c_str());
    std::optional<std::string> got = ReadBytes(out);
    std::remove(out.c_str());
    return got.value_or("");
}

struct FileState {
    std::optional<std::string> bytes;
    long long mtimeNs = -1;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
    FileState s;
    s.bytes = ReadBytes(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        s.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

std::string Filtered(const std::string& bytes) {
    std::string out;
    for (char c : bytes)
        if (IsKeptByte(BYTE(c)))
            out += c;
    return out;
}

class CharsetsTest : public AppFixture {
protected:
    CRecordingAppHost& Boxes() { return m_platform.m_app; }
    std::string File(const std::string& name, const std::string& bytes) {
        std::string path = m_dir / name;
        WriteBytes(path, bytes);
        return path;
    }
    std::string Iconv(const std::string& bytes, const char* from, const char* to) {
        return ::Iconv(bytes, from, to, m_dir.Path());
    }
    void Open(const std::string& path) {
        m_platform.m_dialogs.QueueFileName(path);
        Command(ID_FILE_OPEN);
    }
    std::vector<std::string> Buttons(size_t i = 0) const {
        auto& boxes = const_cast<CharsetsTest*>(this)->Boxes().m_messageBoxes;
        return i < boxes.size() ? boxes[i].buttons : std::vector<std::string>{};
    }
};

// One row a charset and an answer: the file is made by iconv from the
// Japanese mail (a mark written first for UTF-16), opened through File
// Open, and the offer answered with the button nAnswer.
struct OfferRow {
    const char* name;
    const char* charset;      // iconv's name for making the file
    const char* mark;         // written before iconv's bytes
    const char* shown;        // as the title and the question name it
    std::vector<std::string> buttons;
    int nAnswer;
    int nEncoding;            // of the converted text; -1: not converted
    const char* target;       // iconv's name of the converted bytes
};

class OfferTest : public CharsetsTest, public ::testing::WithParamInterface<OfferRow> {
protected:
    void SetUp() override { Start(); }
};

const std::vector<std::string> kJapaneseButtons = {"Convert to UTF-8", "Convert to Shift JIS", "Open &Anyway",
                                                   "Cancel"};
const std::vector<std::string> kUnicodeButtons = {"Convert to UTF-8", "Open &Anyway", "Cancel"};

TEST_P(OfferTest, TheOfferAnsweredEachWayLeavesTheOriginalAsItWas) {
    const OfferRow& row = GetParam();
    const std::string bytes = row.mark + Iconv(kJapanese, "UTF-8", row.charset);
    const std::string path = File("mail.txt", bytes);
    const FileState before = StateOf(path);
    ASSERT_TRUE(before.bytes);
    Doc()->InsertText("before");
    const SHORT nEncodingBefore = Doc()->m_nEncoding;
    Boxes().Clear();
    Boxes().QueueAnswer(IDNO);  // "Save Changes to untitled?"
    Boxes().QueueAnswer(row.nAnswer);

    Open(path);

    ASSERT_EQ(Boxes().m_messageBoxes.size(), 2u);
    EXPECT_EQ(Buttons(1), row.buttons);
    const std::string& question = Boxes().m_messageBoxes[1].text;
    EXPECT_NE(question.find("mail.txt is written in " + std::string(row.shown)), std::string::npos) << question;
    EXPECT_NE(question.find(std::to_string(CountLostBytes(reinterpret_cast<const BYTE*>(bytes.data()),
                                                          DWORD(bytes.size())))),
              std::string::npos)
        << question;
    const bool bAnyway = row.nAnswer == int(row.buttons.size()) - 2;
    const bool bCancel = row.nAnswer == int(row.buttons.size()) - 1;
    if (row.nEncoding >= 0) {
        // A copy: the converted bytes, no path, a title that says where
        // they came from, nothing to save yet.
        EXPECT_EQ(DocText(), Iconv(kJapanese, "UTF-8", row.target));
        EXPECT_EQ(Doc()->m_nEncoding, row.nEncoding);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "mail.txt (" + std::string(row.shown) + ")");
        EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - mail.txt (" + std::string(row.shown) + ")");
        EXPECT_FALSE(Doc()->IsModified());
    } else if (bAnyway) {
        EXPECT_EQ(DocText(), Filtered(bytes));
        EXPECT_EQ(Doc()->GetPathName(), path);
    } else {
        ASSERT_TRUE(bCancel);
        EXPECT_EQ(DocText(), "before");
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->m_nEncoding, nEncodingBefore);
        EXPECT_EQ(Doc()->GetPathName(), "");
    }
    EXPECT_EQ(RecentFiles(), bCancel ? std::vector<std::string>{} : std::vector<std::string>{path});

    // Save of the copy asks where, proposing the title beside the
    // original; the original is not touched.
    if (row.nEncoding >= 0) {
        Doc()->InsertText("x");
        const std::string copy = m_dir / "copy.txt";
        m_platform.m_dialogs.QueueFileName(copy);
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        ASSERT_FALSE(m_platform.m_dialogs.m_fileCalls.empty());
        const CFilePromptCall& call = m_platform.m_dialogs.m_fileCalls.back();
        EXPECT_FALSE(call.m_bOpen);
        EXPECT_EQ(call.m_initialName, m_dir / ("mail.txt (" + std::string(row.shown) + ")"));
        EXPECT_FALSE(call.m_choice) << "Save writes the document as it is";
        EXPECT_EQ(ReadBytes(copy), "x" + Iconv(kJapanese, "UTF-8", row.target));
        EXPECT_EQ(Doc()->GetPathName(), copy);
    }
    EXPECT_EQ(StateOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, OfferTest,
    ::testing::Values(
        OfferRow{"iso2022jpToUtf8", "ISO-2022-JP", "", "ISO-2022-JP", kJapaneseButtons, 0, ENC_UTF8, "UTF-8"},
        OfferRow{"iso2022jpToShiftJis", "ISO-2022-JP", "", "ISO-2022-JP", kJapaneseButtons, 1, ENC_SJIS, "CP932"},
        OfferRow{"iso2022jpOpenAnyway", "ISO-2022-JP", "", "ISO-2022-JP", kJapaneseButtons, 2, -1, ""},
        OfferRow{"iso2022jpCancel", "ISO-2022-JP", "", "ISO-2022-JP", kJapaneseButtons, 3, -1, ""},
        OfferRow{"utf16leToUtf8", "UTF-16LE", "\xFF\xFE", "UTF-16LE", kUnicodeButtons, 0, ENC_UTF8, "UTF-8"},
        OfferRow{"utf16beToUtf8", "UTF-16BE", "\xFE\xFF", "UTF-16BE", kUnicodeButtons, 0, ENC_UTF8, "UTF-8"},
        OfferRow{"utf16beCancel", "UTF-16BE", "\xFE\xFF", "UTF-16BE", kUnicodeButtons, 2, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharsetsTest, TheCommandLineAndTheRecentFileListAskAsFileOpenDoes) {
    const std::string jis = Iconv(kJapanese, "UTF-8", "ISO-2022-JP");
    const std::string mail = File("mail.txt", jis);
    const FileState before = StateOf(mail);
    // Named on the command line: asked before anything else, converted.
    Boxes().QueueAnswer(0);
    Start(mail);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Buttons(0), kJapaneseButtons);
    EXPECT_EQ(DocText(), kJapanese);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_UTF8);
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(RecentFiles(), std::vector<std::string>{mail});

    // From the recent-file list: Cancel keeps the entry and the copy.
    const std::string plain = File("plain.txt", "plain\n");
    Open(plain);
    EXPECT_EQ(DocText(), "plain\n");
    ASSERT_EQ(RecentFiles(), (std::vector<std::string>{plain, mail}));
    Boxes().Clear();
    Boxes().QueueAnswer(3);
    Command(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(DocText(), "plain\n");
    EXPECT_EQ(Doc()->GetPathName(), plain);
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{plain, mail}));
    // ... and Shift JIS converts.
    Boxes().Clear();
    Boxes().QueueAnswer(1);
    Command(ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(DocText(), Iconv(kJapanese, "UTF-8", "CP932"));
    EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS);
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(RecentFiles(), (std::vector<std::string>{mail, plain}));
    EXPECT_EQ(StateOf(mail), before);
}

// EUC-JP and GB18030 have no control bytes of their own: one in the mail
// (a form feed) brings the offer, with Shift JIS and GB the nearest, and
// the byte the converted text still loses is said before it opens.
TEST_F(CharsetsTest, EucJpAndGb18030WithAControlByteAreOfferedWithTheirNearest) {
    Start();
    const struct {
        const char* name;
        const char* charset;
        std::string utf8;
        const char* nearest;  // its button
        int nEncoding;
        const char* target;   // iconv's name of the converted bytes
    } rows[] = {
        {"eucjp.txt", "EUC-JP", kJapanese, "Convert to Shift JIS", ENC_SJIS, "CP932"},
        {"gb18030.txt", "GB18030", kChinese, "Convert to GB", ENC_GB, "GBK"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = File(r.name, Iconv(r.utf8, "UTF-8", r.charset) + "\x0c" "end\n");
        const FileState before = StateOf(path);
        Boxes().Clear();
        Boxes().QueueAnswer(1);  // the nearest
        Boxes().QueueAnswer(0);  // Open, the form feed dropped
        Open(path);
        ASSERT_EQ(Boxes().m_messageBoxes.size(), 2u);
        EXPECT_EQ(Buttons(0), (std::vector<std::string>{"Convert to UTF-8", r.nearest, "Open &Anyway", "Cancel"}));
        EXPECT_NE(Boxes().m_messageBoxes[1].text.find("Control bytes dropped: 1"), std::string::npos)
            << Boxes().m_messageBoxes[1].text;
        EXPECT_EQ(Buttons(1), (std::vector<std::string>{"&Open", "Cancel"}));
        EXPECT_EQ(DocText(), Iconv(r.utf8, "UTF-8", r.target) + "end\n");
        EXPECT_EQ(Doc()->m_nEncoding, r.nEncoding);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(StateOf(path), before);
    }
    // Cancel at the second question opens nothing.
    const std::string path = m_dir / "eucjp.txt";
    Command(ID_FILE_NEW);
    Boxes().Clear();
    Boxes().QueueAnswer(0);
    Boxes().QueueAnswer(1);
    Open(path);
    EXPECT_EQ(Boxes().m_messageBoxes.size(), 2u);
    EXPECT_EQ(DocText(), "");
    EXPECT_EQ(Doc()->GetTitle(), "untitled");
}

// A conversion that cannot keep a character says which, where, before the
// copy opens: 丂 (JIS X 0212, the -2 form of the mail charset) has no form
// in Shift JIS.
TEST_F(CharsetsTest, AConvertedOpenThatLosesACharacterListsItFirst) {
    Start();
    const std::string jis2 = "\x1b$B;3\x1b$(D0!\x1b(B\n";
    const std::string utf8 = Iconv(jis2, "ISO-2022-JP-2", "UTF-8");
    ASSERT_EQ(utf8, "\xE5\xB1\xB1\xE4\xB8\x82\n");  // 山丂
    const std::string path = File("mail2.txt", jis2);
    for (int nAnswer : {1, 0}) {
        Command(ID_FILE_NEW);
        Boxes().Clear();
        Boxes().QueueAnswer(1);  // Shift JIS
        Boxes().QueueAnswer(nAnswer);
        Open(path);
        ASSERT_EQ(Boxes().m_messageBoxes.size(), 2u);
        const std::string& q = Boxes().m_messageBoxes[1].text;
        EXPECT_EQ(q.rfind("mail2.txt converted to Shift JIS does not keep everything:", 0), 0u) << q;
        EXPECT_NE(q.find("Characters with no form in Shift JIS, written as \"?\": 1\n"
                         "  line 1, column 2: \xE4\xB8\x82 (U+4E02)"),
                  std::string::npos)
            << q;
        EXPECT_EQ(Buttons(1), (std::vector<std::string>{"&Open", "Cancel"}));
        if (nAnswer == 0) {
            EXPECT_EQ(DocText(), Iconv("\xE5\xB1\xB1?\n", "UTF-8", "CP932"));
            EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS);
            EXPECT_EQ(Doc()->GetTitle(), "mail2.txt (ISO-2022-JP)");
        } else {
            EXPECT_EQ(DocText(), "");
            EXPECT_EQ(Doc()->GetTitle(), "untitled");
        }
        EXPECT_EQ(ReadBytes(path), jis2);
    }
}

// Files whose lost bytes no known charset explains: the count, then Open
// Anyway (the load filter) or Cancel.
TEST_F(CharsetsTest, BytesNoCharsetExplainsAreCountedThenOpenedAnywayOrNot) {
    Start();
    const struct {
        const char* name;
        std::string bytes;
        DWORD nLost;
    } files[] = {
        {"mac.txt", "one\rtwo\rthree\r", 3},
        {"controls.txt", std::string("a\x0c" "b\x1b" "c\0d\x1a\r\nend\n", 13), 4},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(CountLostBytes(reinterpret_cast<const BYTE*>(f.bytes.data()), DWORD(f.bytes.size())), f.nLost);
        const std::string path = File(f.name, f.bytes);
        const FileState before = StateOf(path);
        for (int nAnswer : {1, 0}) {
            Boxes().Clear();
            Command(ID_FILE_NEW);
            Doc()->InsertText("kept");
            Boxes().Clear();
            Boxes().QueueAnswer(IDNO);
            Boxes().QueueAnswer(nAnswer);
            Open(path);
            ASSERT_EQ(Boxes().m_messageBoxes.size(), 2u);
            EXPECT_EQ(Buttons(1), (std::vector<std::string>{"Open &Anyway", "Cancel"}));
            EXPECT_EQ(Boxes().m_messageBoxes[1].text.rfind(std::string(f.name) + " holds " +
                                                              std::to_string(f.nLost) + " bytes", 0),
                      0u)
                << Boxes().m_messageBoxes[1].text;
            if (nAnswer == 0) {
                EXPECT_EQ(DocText(), Filtered(f.bytes));
                EXPECT_EQ(Doc()->GetPathName(), path);
                EXPECT_FALSE(Doc()->IsModified());
            } else {
                EXPECT_EQ(DocText(), "kept");
                EXPECT_TRUE(Doc()->IsModified());
                EXPECT_EQ(Doc()->GetPathName(), "");
            }
            EXPECT_EQ(StateOf(path), before);
        }
    }
}

TEST_F(CharsetsTest, FilesPlainInTheirEncodingOpenWithNoQuestion) {
    Start();
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"crlf.txt", "one\r\ntwo\r\n"},
        {"tabs.txt", "a\tb\n"},
        {"sjis.txt", Iconv(kJapanese, "UTF-8", "CP932")},
        // Named GB18030 by the detector, but all of it GB's (with Detect on
        // Open; EUC-JP is asked about then, see DetectedTest).
        {"gb18030.txt", Iconv(kChinese, "UTF-8", "GB18030")},
        {"utf8.txt", kJapanese},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = File(f.name, f.bytes);
        Boxes().Clear();
        Open(path);
        EXPECT_TRUE(Boxes().m_messageBoxes.empty());
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(DocText(), Filtered(f.bytes));
    }
}

// Save As's encoding: one row a choice. The document, in UTF-8, stays as
// it was whatever is written.
struct SaveAsRow {
    const char* name;
    std::string text;        // the document's text (UTF-8)
    int nChoice;             // in Save As's list
    const char* target;      // iconv's name of the copy; nullptr: as it is
    bool bLossy;             // a question lists what is lost
    int nAnswer;             // to that question
};

class SaveAsTest : public CharsetsTest, public ::testing::WithParamInterface<SaveAsRow> {
protected:
    void SetUp() override { Start(); }
};

// The list: as it is, then the six other encodings in the menu's order,
// then ISO-2022-JP.
const std::vector<std::string> kUtf8SaveAsList = {
    "As it is (UTF-8)", "Latin-1", "Big5", "GB", "Shift JIS", "KSC", "Proprietary", "ISO-2022-JP",
};

TEST_P(SaveAsTest, SaveAsWithAnEncodingWritesIconvsBytesAndLeavesTheDocument) {
    const SaveAsRow& row = GetParam();
    const std::string original = File("doc.txt", row.text);
    Open(original);
    Doc()->SetEncoding(ENC_UTF8);
    Doc()->InsertText("");
    Doc()->SetModifiedFlag(TRUE);
    const std::string textBefore = DocText();
    const std::string copy = m_dir / "copy.txt";
    Boxes().Clear();
    Boxes().QueueAnswer(row.nAnswer);
    m_platform.m_dialogs.QueueFileName(copy, row.nChoice);

    ASSERT_TRUE(Command(ID_FILE_SAVE_AS));

    const CFilePromptCall& call = m_platform.m_dialogs.m_fileCalls.back();
    ASSERT_TRUE(call.m_choice);
    EXPECT_EQ(call.m_choice->strLabel, "&Encoding:");
    EXPECT_EQ(call.m_choice->items, kUtf8SaveAsList);
    EXPECT_EQ(call.m_choice->nChosen, 0);
    ASSERT_EQ(Boxes().m_messageBoxes.size(), row.bLossy ? 1u : 0u);
    if (!row.target) {
        // As it is: Save As as it always was.
        EXPECT_EQ(ReadBytes(copy), row.text);
        EXPECT_EQ(Doc()->GetPathName(), copy);
        EXPECT_FALSE(Doc()->IsModified());
        return;
    }
    if (row.bLossy) {
        const std::string& q = Boxes().m_messageBoxes[0].text;
        // 한 (U+D55C) on line 2, column 3.
        EXPECT_NE(q.find("Characters with no form in " + kUtf8SaveAsList[size_t(row.nChoice)] + ", written as \"?\": 1"),
                  std::string::npos)
            << q;
        EXPECT_NE(q.find("line 2, column 3: \xED\x95\x9C (U+D55C)"), std::string::npos) << q;
        EXPECT_EQ(Boxes().m_messageBoxes[0].buttons, (std::vector<std::string>{"&Save", "Cancel"}));
    }
    if (row.nAnswer == 1) {
        EXPECT_FALSE(ReadBytes(copy));
    } else {
        std::string expected = row.text;
        if (row.bLossy)
            expected.replace(expected.find("\xED\x95\x9C"), 3, "?");
        EXPECT_EQ(ReadBytes(copy), Iconv(expected, "UTF-8", row.target));
    }
    EXPECT_EQ(DocText(), textBefore);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_UTF8);
    EXPECT_EQ(Doc()->GetPathName(), original);
    EXPECT_EQ(Doc()->GetTitle(), "doc.txt");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ReadBytes(original), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, SaveAsTest,
    ::testing::Values(SaveAsRow{"asItIs", kJapanese, 0, nullptr, false, 0},
                      SaveAsRow{"shiftJis", kJapanese, 4, "CP932", false, 0},
                      SaveAsRow{"iso2022jp", kJapanese, 7, "ISO-2022-JP", false, 0},
                      SaveAsRow{"iso2022jpCrLf", "\xE5\xB1\xB1\r\n\xE7\x94\xB0\r\n", 7, "ISO-2022-JP", false, 0},
                      SaveAsRow{"lossyShiftJisSaved", "ab\nc \xED\x95\x9C d\n", 4, "CP932", true, 0},
                      SaveAsRow{"lossyShiftJisCancelled", "ab\nc \xED\x95\x9C d\n", 4, "CP932", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Reload reads the file through Open's question: a file another program
// rewrote into a mail charset, or with CR alone for line ends, is asked
// about whether the reload comes from the window's activation or from File
// > Reload, and each answer does what it says; Cancel keeps the text.
struct ReloadRow {
    const char* name;
    const char* charset;  // iconv's name the new file is made in; nullptr: the bytes of text
    const char* text;
    bool bMenu;           // File > Reload, else the activation's reload
    std::vector<std::string> buttons;  // empty: no question
    int nAnswer;
    int nEncoding;        // of the converted text; -1: not converted
    const char* target;   // iconv's name of the converted bytes
};

class ReloadTest : public CharsetsTest, public ::testing::WithParamInterface<ReloadRow> {};

const std::vector<std::string> kLostBytesButtons = {"Open &Anyway", "Cancel"};

TEST_P(ReloadTest, AFileRewrittenIntoBytesTheFilterDropsIsAskedAbout) {
    const ReloadRow& row = GetParam();
    const std::string path = File("mail.txt", "first\r\nsecond\r\n");
    Start(path);
    ASSERT_TRUE(Boxes().m_messageBoxes.empty());
    Frame()->OnActivate(TRUE);
    const std::string bytes = row.charset ? Iconv(kJapanese, "UTF-8", row.charset) : std::string(row.text);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteBytes(path, bytes);
    const FileState written = StateOf(path);
    Boxes().Clear();
    Boxes().QueueAnswer(row.nAnswer);
    if (row.bMenu)
        Command(ID_FILE_RELOAD);
    else
        Frame()->OnActivate(TRUE);

    if (row.buttons.empty()) {
        EXPECT_TRUE(Boxes().m_messageBoxes.empty());
        EXPECT_EQ(DocText(), Filtered(bytes));
        EXPECT_EQ(Doc()->GetPathName(), path);
        return;
    }
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
    EXPECT_EQ(Buttons(0), row.buttons);
    const std::string& q = Boxes().m_messageBoxes[0].text;
    const std::string lost =
        std::to_string(CountLostBytes(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())));
    EXPECT_EQ(q.rfind(row.charset ? "mail.txt is written in ISO-2022-JP. Opened as it is, " + lost
                                  : "mail.txt holds " + lost + " bytes",
                      0),
              0u)
        << q;
    const bool bAnyway = row.nAnswer == int(row.buttons.size()) - 2;
    if (row.nEncoding >= 0) {
        EXPECT_EQ(DocText(), Iconv(kJapanese, "UTF-8", row.target));
        EXPECT_EQ(Doc()->m_nEncoding, row.nEncoding);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "mail.txt (ISO-2022-JP)");
        Frame()->OnIdleUpdateCmdUI();  // as the event loop does after the activation
        EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - mail.txt (ISO-2022-JP)");
        EXPECT_FALSE(Doc()->IsModified());
        // The copy is no longer the file's: Save asks where.
        const std::string copy = m_dir / "copy.txt";
        m_platform.m_dialogs.QueueFileName(copy);
        ASSERT_TRUE(Command(ID_FILE_SAVE));
        EXPECT_EQ(ReadBytes(copy), Iconv(kJapanese, "UTF-8", row.target));
    } else if (bAnyway) {
        EXPECT_EQ(DocText(), Filtered(bytes));
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(Doc()->m_nEncoding, ENC_LATIN1);
    } else {
        EXPECT_EQ(DocText(), "first\nsecond\n");
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(Doc()->GetTitle(), "mail.txt");
        EXPECT_FALSE(Doc()->IsModified());
        // The same change is not asked about again at the next activation.
        Frame()->OnActivate(TRUE);
        EXPECT_EQ(Boxes().m_messageBoxes.size(), 1u);
    }
    EXPECT_EQ(StateOf(path), written);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, ReloadTest,
    ::testing::Values(
        ReloadRow{"iso2022jpMenuToUtf8", "ISO-2022-JP", nullptr, true, kJapaneseButtons, 0, ENC_UTF8, "UTF-8"},
        ReloadRow{"iso2022jpActivationToShiftJis", "ISO-2022-JP", nullptr, false, kJapaneseButtons, 1, ENC_SJIS,
                  "CP932"},
        ReloadRow{"iso2022jpMenuAnyway", "ISO-2022-JP", nullptr, true, kJapaneseButtons, 2, -1, ""},
        ReloadRow{"iso2022jpActivationCancel", "ISO-2022-JP", nullptr, false, kJapaneseButtons, 3, -1, ""},
        ReloadRow{"loneCrMenuAnyway", nullptr, "one\rtwo\rthree\r", true, kLostBytesButtons, 0, -1, ""},
        ReloadRow{"loneCrActivationCancel", nullptr, "one\rtwo\rthree\r", false, kLostBytesButtons, 1, -1, ""},
        ReloadRow{"plainMenu", nullptr, "one\r\ntwo\r\n", true, {}, 0, -1, ""},
        ReloadRow{"plainActivation", nullptr, "one\ntwo\n", false, {}, 0, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// "Привет! Это письмо на русском языке. Мы встретимся завтра утром в
// офисе, как договорились.\n"
const std::string kRussian =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82! \xD0\xAD\xD1\x82\xD0\xBE \xD0\xBF\xD0\xB8\xD1\x81"
    "\xD1\x8C\xD0\xBC\xD0\xBE \xD0\xBD\xD0\xB0 \xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xBE\xD0\xBC "
    "\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB5. \xD0\x9C\xD1\x8B \xD0\xB2\xD1\x81\xD1\x82\xD1\x80\xD0\xB5"
    "\xD1\x82\xD0\xB8\xD0\xBC\xD1\x81\xD1\x8F \xD0\xB7\xD0\xB0\xD0\xB2\xD1\x82\xD1\x80\xD0\xB0 \xD1\x83"
    "\xD1\x82\xD1\x80\xD0\xBE\xD0\xBC \xD0\xB2 \xD0\xBE\xD1\x84\xD0\xB8\xD1\x81\xD0\xB5, \xD0\xBA\xD0\xB0"
    "\xD0\xBA \xD0\xB4\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x80\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x81\xD1"
    "\x8C.\n";

// "Très chère Hélène, à demain pour le déjeuner près de la gare.\n"
const std::string kFrench =
    "Tr\xC3\xA8s ch\xC3\xA8re H\xC3\xA9l\xC3\xA8ne, \xC3\xA0 demain pour le d\xC3\xA9jeuner pr\xC3\xA8s de la "
    "gare. Nous parlerons du probl\xC3\xA8me de l'h\xC3\xB4tel et du caf\xC3\xA9.\n";

// With Detect on Open, a file that loses no byte but that the detector
// names a charset for which the encoding chosen would show as other
// characters is offered converted too; one that reads the same (GB18030
// that is all GBK, Western text) opens with no question, as every file does
// with Detect on Open off.
struct DetectedRow {
    const char* name;
    const std::string* utf8;
    const char* charset;   // iconv's name the file is made in
    bool bDetectOnOpen;
    std::vector<std::string> buttons;  // empty: no question
    int nEncoding;         // after Convert to UTF-8 or, without a question, as opened
};

class DetectedTest : public CharsetsTest, public ::testing::WithParamInterface<DetectedRow> {
protected:
    void SetUp() override { Start(); }
};

TEST_P(DetectedTest, ACharsetTheEncodingWouldMisreadIsOfferedConverted) {
    const DetectedRow& row = GetParam();
    if (!row.bDetectOnOpen)
        Command(ID_ENC_DETECT_ON_OPEN);
    ASSERT_EQ(CVelloraDoc::IsDetectOnOpen(), row.bDetectOnOpen);
    const std::string bytes = Iconv(*row.utf8, "UTF-8", row.charset);
    ASSERT_EQ(CountLostBytes(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())), 0u);
    const std::string path = File("mail.txt", bytes);
    const FileState before = StateOf(path);
    Boxes().Clear();
    Boxes().QueueAnswer(0);
    Open(path);
    if (row.buttons.empty()) {
        EXPECT_TRUE(Boxes().m_messageBoxes.empty()) << Boxes().m_messageBoxes[0].text;
        EXPECT_EQ(DocText(), bytes);
        EXPECT_EQ(Doc()->GetPathName(), path);
    } else {
        ASSERT_EQ(Boxes().m_messageBoxes.size(), 1u);
        EXPECT_EQ(Buttons(0), row.buttons);
        const std::string& q = Boxes().m_messageBoxes[0].text;
        EXPECT_EQ(q.rfind("mail.txt seems to be written in " + std::string(row.charset) + ", which", 0), 0u) << q;
        EXPECT_EQ(DocText(), *row.utf8);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "mail.txt (" + std::string(row.charset) + ")");
    }
    EXPECT_EQ(Doc()->m_nEncoding, row.nEncoding);
    EXPECT_EQ(StateOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, DetectedTest,
    ::testing::Values(DetectedRow{"eucJp", &kJapanese, "EUC-JP", true, kJapaneseButtons, ENC_UTF8},
                      DetectedRow{"eucJpDetectOff", &kJapanese, "EUC-JP", false, {}, ENC_LATIN1},
                      DetectedRow{"russian", &kRussian, "WINDOWS-1251", true, kUnicodeButtons, ENC_UTF8},
                      DetectedRow{"gb18030AllGbk", &kChinese, "GB18030", true, {}, ENC_GB},
                      DetectedRow{"french", &kFrench, "ISO-8859-1", true, {}, ENC_LATIN1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
