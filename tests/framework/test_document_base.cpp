// The framework's document: views and hint delivery, path and title, File
// New, and the choice of message for a failed load or save.
#include <gtest/gtest.h>

#include "framework/base/exception.h"
#include "framework/docview/app_host.h"
#include "framework/docview/document.h"
#include "framework/headless/recording_app_host.h"
#include "framework/docview/view.h"

namespace {

// Checks the document base class in two parts. The first attaches logging views to a document and
// reads from one shared log which view heard which hint and in what order; it also covers views
// and documents that go away while linked. The second installs a recording host, passes exceptions
// to ReportSaveLoadException and compares the message box that results. An exception remembers
// that it was reported, so each one can produce a single box at most.
class CTestDoc : public CDocument {
public:
    void DeleteContents() override { ++deleted; }
    int deleted = 0;
};

// One OnUpdate call. All views of a test append to the same vector, so the index gives the order
// of delivery. The payload is compared by address and never dereferenced.
struct Delivery {
    int view;
    LPARAM hint;
    CObject* payload;
};

class CTestView : public CView {
public:
    // The log is held by reference, so it must be declared before the views that write to it.
    CTestView(int id, std::vector<Delivery>& log) : m_id(id), m_log(log) {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override {
        m_log.push_back(Delivery{m_id, lHint, pHint});
        // Detaching here changes the document's view list while UpdateAllViews is still walking
        // it. The delivery is logged first, so it counts even for a view that leaves.
        if (detachOnUpdate)
            SetDocument(nullptr);
    }
    void OnDraw(CDC*) override {}
    bool detachOnUpdate = false;

private:
    int m_id;
    std::vector<Delivery>& m_log;
};

TEST(DocumentViews, EveryViewHearsEachHintBeforeTheCallReturns) {
    std::vector<Delivery> log;
    CTestDoc doc;
    CTestView a(1, log), b(2, log), c(3, log);
    a.SetDocument(&doc);
    b.SetDocument(&doc);
    c.SetDocument(&doc);
    // A second entry for b would make the size 4 and deliver each hint to it twice.
    b.SetDocument(&doc);  // registering twice keeps one entry
    EXPECT_EQ(doc.GetViews().size(), 3u);
    CObject payload;
    doc.UpdateAllViews(nullptr, 6, &payload);
    ASSERT_EQ(log.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Views are notified in the order they were attached, so index 0 is view 1.
        EXPECT_EQ(log[i].view, i + 1);
        EXPECT_EQ(log[i].hint, 6);
        EXPECT_EQ(log[i].payload, &payload);
    }
    log.clear();
    // Attached views 1, 2 and 3 minus the sender leave 1 and 3; the payload argument is left to
    // its default.
    doc.UpdateAllViews(&b, 2);  // the sender is left out
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].view, 1);
    EXPECT_EQ(log[1].view, 3);
}

TEST(DocumentViews, ViewsComeAndGoSafely) {
    std::vector<Delivery> log;
    // Held by pointer so that the document can be destroyed below while b is still attached.
    auto doc = std::make_unique<CTestDoc>();
    CTestView a(1, log), b(2, log);
    a.SetDocument(doc.get());
    b.SetDocument(doc.get());
    a.detachOnUpdate = true;
    doc->UpdateAllViews(nullptr, 0);
    // a removes itself during the walk, and skipping the view that moves into its place would
    // leave only one entry.
    EXPECT_EQ(log.size(), 2u);  // b still heard it
    EXPECT_EQ(doc->GetViews(), std::vector<CView*>{&b});
    {
        CTestView temporary(3, log);
        temporary.SetDocument(doc.get());
        // b and the temporary view. Leaving the block must unregister the latter in its
        // destructor, or the document would keep a dangling pointer.
        EXPECT_EQ(doc->GetViews().size(), 2u);
    }
    EXPECT_EQ(doc->GetViews(), std::vector<CView*>{&b});
    doc.reset();
    // The dying document clears the pointer in its views; otherwise b's own destruction would
    // reach for a document that is gone.
    EXPECT_EQ(b.GetDocument(), nullptr);
}

TEST(DocumentState, PathTitleAndNewDocument) {
    CTestDoc doc;
    doc.SetPathName("/home/ann/mail/letter.txt");
    EXPECT_EQ(doc.GetPathName(), "/home/ann/mail/letter.txt");
    // The title is the part after the last slash, or the whole path when there is none.
    EXPECT_EQ(doc.GetTitle(), "letter.txt");
    doc.SetPathName("plain");
    EXPECT_EQ(doc.GetTitle(), "plain");
    doc.SetTitle("decoded.bin");
    // Setting a title leaves the path alone, while setting a path replaces the title.
    EXPECT_EQ(doc.GetPathName(), "plain");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(7);
    // Any nonzero flag is stored as TRUE: 7 reads back as 1, so callers may compare with ==.
    EXPECT_EQ(doc.IsModified(), TRUE);

    EXPECT_TRUE(doc.OnNewDocument());
    // The contents are deleted exactly once, and path, title and modified flag are all reset by
    // the same call.
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "untitled");
    EXPECT_FALSE(doc.IsModified());
}

class ReportTest : public ::testing::Test {
protected:
    CRecordingAppHost host;
    // Declared after host, so it is built from a live object and destroyed before it; swapping the
    // two would leave a dead host installed during teardown.
    CScopedAppHost scoped{&host};
    CTestDoc doc;
};

struct ReportCase {
    int cause;
    std::string loading;
    std::string saving;
};

const char kPath[] = "/data/notes.txt";
const std::string kNotFound = std::string(kPath) +
    "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
const std::string kReadError = std::string("An unexpected error occurred while reading ") + kPath + ".";
const std::string kWriteError = std::string("An unexpected error occurred while writing ") + kPath + ".";

TEST_F(ReportTest, MessageFollowsTheCause) {
    const ReportCase cases[] = {
        {CFileException::fileNotFound, kNotFound, kNotFound},
        {CFileException::badPath, kNotFound, kNotFound},
        {CFileException::accessDenied,
         std::string("Unable to read from ") + kPath + ", it is opened by someone else.",
         std::string("Unable to write to ") + kPath + ", it is read-only or opened by someone else."},
        {CFileException::diskFull, "Destination disk drive is full.", "Destination disk drive is full."},
        {CFileException::generic, kReadError, kWriteError},
        {CFileException::tooManyOpenFiles, kReadError, kWriteError},
        {CFileException::invalidFile, kReadError, kWriteError},
        {CFileException::directoryFull, kReadError, kWriteError},
        {CFileException::badSeek, kReadError, kWriteError},
        {CFileException::hardIO, kReadError, kWriteError},
        {CFileException::fileTooLarge, std::string(kPath) + "\nThis file is too large to open.",
         std::string(kPath) + "\nThis file is too large to open."},
        // The rest fall back to the caller's prompt.
        {CFileException::none, "DEFAULT", "DEFAULT"},
        {CFileException::removeCurrentDir, "DEFAULT", "DEFAULT"},
        {CFileException::sharingViolation, "DEFAULT", "DEFAULT"},
        {CFileException::lockViolation, "DEFAULT", "DEFAULT"},
        {CFileException::endOfFile, "DEFAULT", "DEFAULT"},
    };
    // 16 causes in two directions give 32 reports, each expected to show exactly one box.
    for (const ReportCase& c : cases) {
        for (BOOL saving : {FALSE, TRUE}) {
            host.Clear();
            // A new exception for every report, because the call marks it as reported and a reused
            // one would show nothing.
            CFileException e(c.cause, 0, kPath);
            doc.ReportSaveLoadException(kPath, &e, saving, "DEFAULT");
            ASSERT_EQ(host.m_messageBoxes.size(), 1u);
            EXPECT_EQ(host.m_messageBoxes[0].text, saving ? c.saving : c.loading)
                << "cause " << c.cause << " saving " << saving;
            EXPECT_EQ(host.m_messageBoxes[0].caption, "Vellora Windows Application");
            // Compared whole, not masked, so an extra button or flag in the type would fail.
            EXPECT_EQ(host.m_messageBoxes[0].type, MB_ICONEXCLAMATION);
            EXPECT_TRUE(e.IsReported());
        }
    }
}

TEST_F(ReportTest, AVeryLongPathIsCutInTheMiddle) {
    // 40 folders of 100 bytes, then a file name with two-byte characters.
    std::string path;
    // Builds 40 * (1 + 99) = 4000 bytes. The letter changes from folder to folder, so a start or
    // end taken from the wrong place does not match.
    for (int i = 0; i < 40; i++)
        path += "/" + std::string(99, char('a' + i % 26));
    // Each of the two characters takes three bytes in UTF-8, so the name with its slash is 1 + 6 +
    // 11 = 18 bytes. The tail kept after the dots must be at least that long.
    const std::string file = "/\xE4\xB8\xAD\xE6\x96\x87-letter.txt";
    path += file;
    CFileException e(CFileException::fileNotFound, 0, path);
    doc.ReportSaveLoadException(path, &e, FALSE, "DEFAULT");
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    const std::string& text = host.m_messageBoxes[0].text;
    // The path contains no line break, so everything before the first one is the shortened path.
    const std::string shown = text.substr(0, text.find('\n'));
    EXPECT_LE(shown.size(), MESSAGE_PATH_MAX);
    EXPECT_EQ(text.substr(shown.size()),
              "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    // The start and the end stay, the middle is one "...".
    const size_t dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(shown.find("...", dots + 1), std::string::npos);
    EXPECT_EQ(path.compare(0, dots, shown, 0, dots), 0);
    const std::string tail = shown.substr(dots + 3);
    EXPECT_GE(tail.size(), file.size());
    EXPECT_EQ(path.compare(path.size() - tail.size(), tail.size(), tail), 0);
    // A path that fits is shown whole; the cut never splits a UTF-8 character.
    EXPECT_EQ(AfxMessagePath(kPath), kPath);
    const std::string han = "\xE4\xB8\xAD";  // one character, three bytes
    // The path has 219 bytes, far above every limit tried. Raising the limit one byte at a time
    // moves the cut across the three-byte characters at both ends, so a cut that ignored character
    // boundaries would be caught.
    const std::string wide = "/" + han + han + han + "/" + std::string(200, 'z') + "/" + han + ".txt";
    for (size_t nMax = 10; nMax <= 30; nMax++) {
        std::string cut = AfxMessagePath(wide, nMax);
        EXPECT_LE(cut.size(), nMax);
        // Only whole characters: every lead byte is followed by its two
        // continuation bytes, and no continuation byte stands alone.
        for (size_t i = 0; i < cut.size(); i++) {
            if (cut[i] == han[0]) {
                ASSERT_LE(i + 3, cut.size()) << nMax;
                EXPECT_EQ(cut.compare(i, 3, han), 0) << nMax;
                // Together with the loop's own step this moves past all three bytes, so a
                // continuation byte seen by the else branch stands alone.
                i += 2;
            } else {
                EXPECT_NE(cut[i], han[1]) << nMax;
                EXPECT_NE(cut[i], han[2]) << nMax;
            }
        }
    }
}

TEST_F(ReportTest, OtherExceptionsAndNoneGiveTheDefaultPrompt) {
    CException other;
    doc.ReportSaveLoadException(kPath, &other, TRUE, "Failed to save document.");
    // A null exception is allowed and is treated like one without a known cause: the caller's
    // prompt is shown.
    doc.ReportSaveLoadException(kPath, nullptr, FALSE, "Failed to open document.");
    ASSERT_EQ(host.m_messageBoxes.size(), 2u);
    EXPECT_EQ(host.m_messageBoxes[0].text, "Failed to save document.");
    EXPECT_EQ(host.m_messageBoxes[1].text, "Failed to open document.");
}

TEST_F(ReportTest, AnExceptionAlreadyReportedShowsNothing) {
    CFileException e(CFileException::diskFull);
    e.SetReported();
    doc.ReportSaveLoadException(kPath, &e, TRUE, "Failed to save document.");
    CFileException again(CFileException::hardIO);
    doc.ReportSaveLoadException(kPath, &again, TRUE, "x");
    doc.ReportSaveLoadException(kPath, &again, TRUE, "x");  // the second time is silent
    // The one box belongs to the first report of again; e was marked beforehand and the repeated
    // report adds none.
    EXPECT_EQ(host.m_messageBoxes.size(), 1u);
}

TEST_F(ReportTest, PathHoldingThePlaceholderIsInsertedOnce) {
    CFileException e(CFileException::accessDenied);
    // The path itself contains the marker that the message text uses for its insertion point.
    // Inserted text must not be scanned again, or the path would be put into itself.
    doc.ReportSaveLoadException("/odd/%1name", &e, FALSE, "");
    ASSERT_EQ(host.m_messageBoxes.size(), 1u);
    EXPECT_EQ(host.m_messageBoxes[0].text, "Unable to read from /odd/%1name, it is opened by someone else.");
}

}  // namespace
