// Recovery of unsaved text through the framework: the recovery file follows
// every edit within one tick of the (hand-driven) timer, goes when the text
// is saved, closed, replaced or undone to its saved state, and is offered
// at the next start with each of its three answers; files that are
// damaged, truncated, another user's or not regular files are ignored.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "document/recovery_file.h"
#include "document/recovery_journal.h"
#include "framework/text/dbcs.h"
#include "framework/window/messages.h"
#include "res/resource.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutSoftBreaks(std::string text) {
    std::erase(text, '\r');
    return text;
}

class RecoveryTest : public AppFixture {
protected:
    RecoveryTest() {
        if (const char* tz = std::getenv("TZ"))
            m_savedTz = tz;
        // The prompt shows the time in local time; UTC makes it known.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~RecoveryTest() override {
        if (m_savedTz)
            ::setenv("TZ", m_savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    CHeadlessWindow* Win() const { return Host()->GetViewWindow(); }
    void Type(const std::string& text) {
        for (unsigned char c : text)
            Win()->Char(c == '\n' ? VK_RETURN : c);
        Idle();
    }
    // One tick of the timer (and the slices of a copy of the text under
    // way), and the writer done. A slice is handed on only while fewer than
    // two wait for the writer thread, so the writer is waited for between
    // the slices' ticks: on a busy machine it may not have run at all.
    void Tick() {
        m_platform.m_timers.Advance(CRecoveryJournal::TICK_MS);
        for (int i = 0; i < 100000 && Doc()->GetRecovery()->IsCopying(); ++i) {
            Doc()->GetRecovery()->Flush();
            m_platform.m_timers.Advance(CRecoveryJournal::COPY_TICK_MS);
        }
        EXPECT_FALSE(Doc()->GetRecovery()->IsCopying());
        Doc()->GetRecovery()->Flush();
    }
    std::string OwnFile() const { return Doc()->GetRecovery()->GetFilePath(); }
    std::vector<std::string> Files() const { return ListRecoveryFiles(RecoveryFolder()); }
    // A file an earlier session left: its id.
    std::string Leave(const CRecoveredText& rec, const std::string& strId = "1-1-00000001") {
        fs::create_directories(RecoveryFolder());
        fs::permissions(RecoveryFolder(), fs::perms::owner_all);
        WriteBytes(RecoveryFolder() + "/" + strId + RECOVERY_SUFFIX, EncodeRecoveryFile(rec));
        return strId;
    }
    CRecordingAppHost& Boxes() { return m_platform.m_app; }
    // The process ends as a crash ends it: the recovery file stays as the
    // last tick left it (an orderly close, answered No, would remove it).
    // Then the next start, answered Recover.
    void CrashAndRecover() {
        const std::string kept = m_dir / "kept";
        const std::string file = OwnFile();
        fs::remove(kept);
        fs::copy_file(file, kept);
        Boxes().QueueAnswer(IDNO);
        Finish();
        m_app.reset();
        fs::copy_file(kept, file);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        Boxes().Clear();
        Boxes().QueueAnswer(0);  // Recover
        Start();
    }
    // The recovery prompts shown (message boxes with buttons of their own).
    std::vector<CRecordingAppHost::MessageBoxCall> Prompts() const {
        std::vector<CRecordingAppHost::MessageBoxCall> prompts;
        for (const auto& call : m_platform.m_app.m_messageBoxes)
            if (!call.buttons.empty())
                prompts.push_back(call);
        return prompts;
    }

    std::optional<std::string> m_savedTz;
};

// 2026-12-18 20:45:00 UTC.
constexpr std::int64_t kWritten = 1797626700;

}  // namespace

TEST_F(RecoveryTest, FileFollowsEveryEditWithinOneTick) {
    Start();
    ASSERT_NE(Doc()->GetRecovery(), nullptr);
    EXPECT_TRUE(Files().empty());
    Command(ID_OPTIONS_WRAP);
    Win()->Resize(160, 200);
    // Texts of a few hundred bytes copied as a large one is: in slices,
    // with edits coming between them.
    Doc()->GetRecovery()->SetCopySlice(13);

    std::mt19937 rng(15);
    const char kWords[] = "Dear Li, the meeting moved to Tuesday afternoon. ";
    for (int step = 0; step < 400; ++step) {
        switch (rng() % 12) {
        case 0: case 1: case 2: case 3: {
            size_t at = rng() % (sizeof kWords - 8);
            Type(std::string(kWords + at, 1 + rng() % 7));
            break;
        }
        case 4: Type("\n"); break;
        case 5: Win()->Char(VK_BACK, 1 + rng() % 3); break;
        case 6: Win()->KeyDown(VK_DELETE); break;
        case 7: Win()->KeyDown(rng() % 2 ? VK_LEFT : VK_UP, 1 + rng() % 4); break;
        case 8: Command(rng() % 2 ? ID_EDIT_UNDO : ID_EDIT_REDO); break;
        case 9: Command(rng() % 2 ? ID_TOOLS_INSERT_CRLF : ID_TOOLS_DELETE_CRLF); break;
        case 10: Win()->Resize(100 + int(rng() % 200), 200); break;
        case 11: Command(rng() % 2 ? ID_ENC_SJIS : ID_ENC_LATIN1); break;
        }
        Idle();
        if (rng() % 3 == 0)
            m_platform.m_timers.Advance(CRecoveryJournal::COPY_TICK_MS);
        if (rng() % 4 != 0)
            continue;
        Tick();
        SCOPED_TRACE("step " + std::to_string(step));
        if (!Doc()->IsModified()) {
            EXPECT_TRUE(Files().empty());
            continue;
        }
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        ASSERT_EQ(rec.text, WithoutSoftBreaks(DocText()));
        EXPECT_EQ(rec.nEncoding, Doc()->m_nEncoding);
        EXPECT_EQ(rec.strPath, "");
        EXPECT_LE(std::llabs(rec.tWritten - std::time(nullptr)), 5);
    }

    struct stat st {};
    ASSERT_EQ(::stat(OwnFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(RecoveryFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(RecoveryTest, ATextCopiedInSlicesKeepsInStepWithTheEditsBetweenThem) {
    Start();
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Line " + std::to_string(i) + " of the mail, with some words.\n";
    Doc()->InsertText(text.c_str());
    Idle();
    CRecoveryJournal* pJournal = Doc()->GetRecovery();
    pJournal->SetCopySlice(97);
    std::mt19937 rng(1515);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (Doc()->m_dwLength < 1500)
            Doc()->InsertText(text.c_str());  // long enough for many slices
        // A whole-text pass: the next tick copies the text anew.
        Command(round % 2 ? ID_TOOLS_DELETE_CRLF : ID_TOOLS_INSERT_CRLF);
        for (UINT t = 0; t <= CRecoveryJournal::TICK_MS && !pJournal->IsCopying(); t += CRecoveryJournal::COPY_TICK_MS)
            m_platform.m_timers.Advance(CRecoveryJournal::COPY_TICK_MS);
        ASSERT_TRUE(pJournal->IsCopying());
        for (int guard = 0; pJournal->IsCopying() && guard < 1000; ++guard) {
            switch (rng() % 7) {
            case 0: Win()->KeyDown(VK_HOME, 1, false, true); break;  // to the start: before the copied part's end
            case 1:
                for (int k = 1 + int(rng() % 9); k > 0; --k)
                    Win()->KeyDown(rng() % 2 ? VK_UP : VK_DOWN);
                break;
            case 2: Win()->KeyDown(rng() % 2 ? VK_HOME : VK_END); break;
            case 3: Type(std::string(1 + rng() % 3, char('a' + rng() % 26))); break;
            case 4: Win()->Char(VK_BACK); break;
            case 5:
                // One change removing a run that may reach across the
                // copied part's end.
                if (rng() % 2)
                    Win()->KeyDown(VK_HOME, 1, false, true);
                for (int k = 1 + int(rng() % 300); k > 0; --k)
                    Win()->KeyDown(VK_RIGHT, 1, true, false);
                Win()->KeyDown(VK_DELETE);
                break;
            case 6: Type("\n"); break;
            }
            Idle();
            m_platform.m_timers.Advance(CRecoveryJournal::COPY_TICK_MS);
        }
        ASSERT_FALSE(pJournal->IsCopying());
        pJournal->Flush();
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        ASSERT_EQ(rec.text, WithoutSoftBreaks(DocText()));
    }
}

TEST_F(RecoveryTest, NothingIsWrittenBeforeATickNorWhileUnmodified) {
    Start();
    // An editor with nothing unsaved has no timer to wake it.
    EXPECT_EQ(m_platform.m_timers.GetCount(), 0);
    Type("draft");
    EXPECT_EQ(m_platform.m_timers.GetCount(), 1);
    EXPECT_TRUE(Files().empty());
    m_platform.m_timers.Advance(CRecoveryJournal::TICK_MS - 1);
    Doc()->GetRecovery()->Flush();
    EXPECT_TRUE(Files().empty());
    m_platform.m_timers.Advance(1);
    Doc()->GetRecovery()->Flush();
    EXPECT_EQ(Files().size(), 1u);
    // Undone back to the empty, saved state: nothing left to recover.
    Command(ID_EDIT_UNDO);
    ASSERT_FALSE(Doc()->IsModified());
    Tick();
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(m_platform.m_timers.GetCount(), 0);
    // A resize re-wraps an unmodified text: still nothing.
    Command(ID_OPTIONS_WRAP);
    Win()->Resize(120, 200);
    Tick();
    EXPECT_TRUE(Files().empty());
}

TEST_F(RecoveryTest, FileGoesWhenTheTextIsSavedClosedOrReplaced) {
    const std::string other = m_dir / "other.txt";
    WriteBytes(other, "other\r\n");
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Save As", [this] {
             m_platform.m_dialogs.QueueFileName(m_dir / "mail.txt");
             Command(ID_FILE_SAVE_AS);
             EXPECT_EQ(ReadBytes(m_dir / "mail.txt"), "Hello\r\nLi");
         }},
        {"New, not saved", [this] {
             Boxes().QueueAnswer(IDNO);
             Command(ID_FILE_NEW);
         }},
        {"Open, not saved", [&] {
             Boxes().QueueAnswer(IDNO);
             m_platform.m_dialogs.QueueFileName(other);
             Command(ID_FILE_OPEN);
             EXPECT_EQ(DocText(), "other\n");
         }},
        {"closed, not saved", [this] {
             Boxes().QueueAnswer(IDNO);
             Command(ID_APP_EXIT);
             EXPECT_EQ(Frame(), nullptr);
         }},
        {"closed, saved", [this] {
             Boxes().QueueAnswer(IDYES);
             m_platform.m_dialogs.QueueFileName(m_dir / "exit.txt");
             Command(ID_APP_EXIT);
             EXPECT_EQ(ReadBytes(m_dir / "exit.txt"), "Hello\r\nLi");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Type("Hello\nLi");
        Tick();
        ASSERT_EQ(Files().size(), 1u);
        c.act();
        // At once, without waiting for a tick.
        EXPECT_TRUE(Files().empty());
        for (const auto& entry : fs::directory_iterator(RecoveryFolder()))
            ADD_FAILURE() << "left behind: " << entry.path();
        if (Frame())
            Finish();
        m_app.reset();
    }
}

TEST_F(RecoveryTest, StartOffersTheTextWithEachAnswer) {
    const std::string mail = m_dir / "mail.txt";
    WriteBytes(mail, "old\r\n");
    CRecoveredText left{mail, ENC_SJIS, kWritten, "Dear Li,\n\x83\x65st\n"};
    const std::string kPrompt = "Recover the unsaved text of " + mail + " from 2026-12-18 20:45:00?";

    // Later: kept, and offered again at the next start.
    std::string id = Leave(left);
    Boxes().QueueAnswer(2);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, kPrompt);
    EXPECT_EQ(Prompts()[0].caption, "Vellora Windows Application");
    EXPECT_EQ(Prompts()[0].buttons, (std::vector<std::string>{"&Recover", "&Discard", "&Later"}));
    EXPECT_EQ(DocText(), "");
    EXPECT_FALSE(Doc()->IsModified());
    Finish();
    m_app.reset();
    EXPECT_EQ(Files(), std::vector<std::string>{id});

    // Recover (the default answer): the text, modified, with its path and
    // encoding; Save writes it where it came from and the file goes.
    Boxes().Clear();
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(DocText(), left.text);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), mail);
    EXPECT_EQ(Doc()->m_nEncoding, ENC_SJIS);
    EXPECT_EQ(Host()->m_strCaption, "CJK Vellora - mail.txt");
    // The recovered text goes on in the same file.
    Type("more");
    Tick();
    EXPECT_EQ(Files(), std::vector<std::string>{id});
    CRecoveredText now;
    std::string why;
    ASSERT_TRUE(ReadRecoveryFile(RecoveryFolder() + "/" + id + RECOVERY_SUFFIX, now, why)) << why;
    EXPECT_EQ(now.text, "more" + left.text);
    // Undo cannot make it look saved: the file on disk holds other bytes.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Doc()->IsModified());
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(mail), "Dear Li,\r\n\x83\x65st\r\n");
    EXPECT_TRUE(Files().empty());
    Finish();
    m_app.reset();

    // Discard: the file goes, the editor starts empty.
    Leave(CRecoveredText{"", ENC_LATIN1, kWritten, "untitled text"});
    Boxes().Clear();
    Boxes().QueueAnswer(1);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "Recover the unsaved text of untitled from 2026-12-18 20:45:00?");
    EXPECT_EQ(DocText(), "");
    EXPECT_TRUE(Files().empty());
}

TEST_F(RecoveryTest, SeveralFilesAreOfferedOneByOne) {
    Leave(CRecoveredText{"", ENC_LATIN1, kWritten, "first"}, "1-1-00000001");
    Leave(CRecoveredText{"", ENC_GB, kWritten + 60, "second"}, "2-2-00000002");
    // Recover the first; Recover the second too: the first, now modified,
    // is asked about as Open asks (No: it goes).
    Boxes().QueueAnswer(0);
    Boxes().QueueAnswer(0);
    Boxes().QueueAnswer(IDNO);
    Start();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_NE(Prompts()[1].text.find("20:46:00"), std::string::npos) << Prompts()[1].text;
    ASSERT_EQ(Boxes().m_messageBoxes.size(), 3u);
    EXPECT_EQ(Boxes().m_messageBoxes[2].text, "Save Changes to untitled?");
    EXPECT_EQ(DocText(), "second");
    EXPECT_EQ(Doc()->m_nEncoding, ENC_GB);
    EXPECT_EQ(Files(), std::vector<std::string>{"2-2-00000002"});
}

// Only the header is read at start: a file whose header holds is offered,
// and its text is found damaged when the user chooses Recover. A damaged
// file of ours is renamed <id>.damaged, once, and never read again; a link,
// a pipe, a folder, a device or another user's file is left where it is.
TEST_F(RecoveryTest, UntrustedFilesAreIgnoredWithANotice) {
    const std::string good = EncodeRecoveryFile(CRecoveredText{"", ENC_LATIN1, kWritten, "secret text"});
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 0x20;
    std::string badHeader = good;
    badHeader[20] ^= 1;  // the path length
    const bool bRoot = ::geteuid() == 0;
    const std::string outside = m_dir / "outside.vrec";
    WriteBytes(outside, good);
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* why;
        bool bMovedAside;
        bool bOffered;  // the header holds: found damaged on Recover
    } cases[] = {
        {"damaged text", [&](const std::string& p) { WriteBytes(p, flipped); }, "damaged", true, true},
        {"damaged header", [&](const std::string& p) { WriteBytes(p, badHeader); }, "truncated", true, false},
        {"truncated", [&](const std::string& p) { WriteBytes(p, good.substr(0, good.size() - 1)); }, "truncated", true, false},
        {"empty", [&](const std::string& p) { WriteBytes(p, ""); }, "truncated", true, false},
        {"not ours", [&](const std::string& p) { WriteBytes(p, "hello\n"); }, "not a recovery file", true, false},
        {"symbolic link", [&](const std::string& p) { fs::create_symlink(outside, p); }, "not a regular file", false, false},
        {"FIFO", [&](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file", false, false},
        {"folder", [&](const std::string& p) { fs::create_directory(p); }, "not a regular file", false, false},
        // /dev/null's numbers: a device that is never opened.
        {"device", [&](const std::string& p) {
             if (::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                 fs::create_symlink("/dev/null", p);  // no right to make devices here
         }, "not a regular file", false, false},
        {"another user's", [&](const std::string& p) {
             WriteBytes(p, good);
             if (bRoot) {
                 ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
             }
         }, bRoot ? "owned by another user" : nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.why)
            continue;  // only the superuser can give a file away
        fs::create_directories(RecoveryFolder());
        const std::string path = RecoveryFolder() + "/9-9-0000000a.vrec";
        const std::string aside = RecoveryFolder() + "/9-9-0000000a.damaged";
        c.make(path);
        std::error_code ec;
        const std::string before = fs::is_regular_file(fs::symlink_status(path, ec)) ? ReadBytes(path).value_or("") : "";
        Boxes().Clear();
        if (c.bOffered)
            Boxes().QueueAnswer(0);
        testing::internal::CaptureStderr();
        Start();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Prompts().size(), c.bOffered ? 1u : 0u);
        EXPECT_EQ(DocText(), "");
        std::string line = "ignored the recovery file " + path + ": " + c.why;
        if (c.bMovedAside)
            line += "; kept as " + aside;
        EXPECT_EQ(err, "vellora: " + line + "\n");
        EXPECT_EQ(Frame()->GetMessageText(), line);
        // Never removed, never followed; a damaged file of ours is kept aside.
        EXPECT_EQ(fs::exists(fs::symlink_status(path, ec)), !c.bMovedAside);
        if (c.bMovedAside) {
            EXPECT_EQ(ReadBytes(aside).value_or("<missing>"), before);
        }
        EXPECT_EQ(ReadBytes(outside), good);
        Finish();
        m_app.reset();
        // Read once: the next start says nothing of a file moved aside.
        if (c.bMovedAside) {
            Boxes().Clear();
            testing::internal::CaptureStderr();
            Start();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_TRUE(Prompts().empty());
            Finish();
            m_app.reset();
        }
        fs::remove_all(path);
        fs::remove_all(aside);
    }
}

TEST_F(RecoveryTest, AFileAnotherRunningEditorHoldsIsLeftAlone) {
    const std::string id = Leave(CRecoveredText{"", ENC_LATIN1, kWritten, "theirs"});
    const std::string lock = RecoveryFolder() + "/" + id + RECOVERY_LOCK_SUFFIX;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Start();
    EXPECT_TRUE(Prompts().empty());
    Finish();
    m_app.reset();
    ::close(fd);
    // Once that editor is gone, the file is offered.
    Boxes().Clear();
    Boxes().QueueAnswer(2);
    Start();
    EXPECT_EQ(Prompts().size(), 1u);
    Finish();
    m_app.reset();

    // A lock whose file never came (killed before the first write) goes at
    // the next start, unless an editor holds it.
    const std::string stale = RecoveryFolder() + "/5-5-00000005.lock";
    const std::string held = RecoveryFolder() + "/6-6-00000006.lock";
    WriteBytes(stale, "");
    fd = ::open(held.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Start();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(held));
    ::close(fd);
}

TEST_F(RecoveryTest, AFolderThatIsNotOursIsRefused) {
    fs::create_directories(StateFolder());
    const std::string elsewhere = m_dir / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_symlink(elsewhere, RecoveryFolder());
    testing::internal::CaptureStderr();
    Start();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "vellora: unsaved text is not kept: refused the folder " + RecoveryFolder() +
                       " (not a folder)\n");
    EXPECT_EQ(Doc()->GetRecovery(), nullptr);
    Type("text");
    m_platform.m_timers.Advance(5 * CRecoveryJournal::TICK_MS);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    Finish();
    m_app.reset();

    if (::geteuid() != 0)
        return;  // only the superuser can give a folder away
    fs::remove(RecoveryFolder());
    fs::create_directory(RecoveryFolder());
    ASSERT_EQ(::chown(RecoveryFolder().c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    Start();
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("(owned by another user)"), std::string::npos) << err;
    EXPECT_EQ(Doc()->GetRecovery(), nullptr);
}

namespace {

// setpriv, to run this very test as the user nobody; "" when not there.
std::string SetprivPath() {
    for (const char* p : {"/usr/bin/setpriv", "/bin/setpriv"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

}  // namespace

// A folder others may write is made private before anything is kept in
// it, and a link planted where the recovery file goes is replaced by the
// file, never followed: the text never reaches the link's target, which
// keeps its bytes and its mode. Run as the superuser and, through setpriv,
// as nobody.
TEST_F(RecoveryTest, AFolderOthersMayWriteIsMadePrivateAndAPlantedLinkIsNeverFollowed) {
    const bool bChild = std::getenv("VELLORA_RECOVERY_AS_NOBODY") != nullptr;
    fs::create_directories(RecoveryFolder());
    ASSERT_EQ(::chmod(RecoveryFolder().c_str(), 0777), 0);
    const std::string victim = m_dir / "victim.txt";
    WriteBytes(victim, "a file of its owner's\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    Start();
    struct stat st {};
    ASSERT_EQ(::stat(RecoveryFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "the folder is for the user alone";
    ASSERT_NE(Doc()->GetRecovery(), nullptr);

    // Planted before the first write, and again over the file written.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::remove(OwnFile().c_str());
        fs::create_symlink(victim, OwnFile());
        Type(round == 0 ? "PIN 4711 " : "password hunter2 ");
        Tick();
        // Over a file written already, the writer finds its name taken at
        // the tick and writes a new file at the next.
        Tick();
        EXPECT_EQ(ReadBytes(victim), "a file of its owner's\n");
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        ASSERT_EQ(::lstat(OwnFile().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is replaced";
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        EXPECT_EQ(rec.text, DocText());
    }
    Finish();
    m_app.reset();
    if (bChild || ::geteuid() != 0)
        return;

    const std::string setpriv = SetprivPath();
    if (setpriv.empty()) {
        GTEST_SKIP() << "setpriv is not installed: the case did not run as nobody";
    }
    // The same case as nobody, in a process of its own.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string cmd = "VELLORA_RECOVERY_AS_NOBODY=1 " + setpriv +
                            " --reuid=65534 --regid=65534 --clear-groups '" + self +
                            "' --gtest_filter=RecoveryTest.AFolderOthersMayWriteIsMadePrivateAndAPlantedLinkIsNeverFollowed"
                            " > '" + (m_dir / "child.log") + "' 2>&1";
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0777), 0);
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << ReadBytes(m_dir / "child.log").value_or("");
    EXPECT_NE(ReadBytes(m_dir / "child.log").value_or("").find("[  PASSED  ] 1 test"), std::string::npos)
        << ReadBytes(m_dir / "child.log").value_or("");
}

// More than three files: one box that names them, newest first; Later
// keeps them all, Recover Newest opens the newest and keeps the others.
TEST_F(RecoveryTest, ManyFilesAreOfferedInOneBoxThatListsThem) {
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        const std::string id = std::to_string(i + 1) + "-1-0000000" + std::to_string(i + 1);
        ids.push_back(id);
        Leave(CRecoveredText{i == 2 ? "/home/li/a\nb.txt" : "", ENC_LATIN1, kWritten + 60 * i,
                             "text " + std::to_string(i)},
              id);
        // Oldest first by the files' times.
        const timespec when[2] = {{kWritten + 60 * i, 0}, {kWritten + 60 * i, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (RecoveryFolder() + "/" + id + RECOVERY_SUFFIX).c_str(), when, 0), 0);
    }
    Boxes().QueueAnswer(2);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    const std::string text = Prompts()[0].text;
    EXPECT_EQ(Prompts()[0].buttons, (std::vector<std::string>{"&Recover Newest", "&Discard All", "&Later"}));
    EXPECT_EQ(text.rfind("Earlier sessions left 5 unsaved texts:\n\nuntitled from 2026-12-18 20:49:00\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("/home/li/a\\nb.txt from 2026-12-18 20:47:00"), std::string::npos)
        << "a name's line break is shown escaped: " << text;
    EXPECT_EQ(Files().size(), 5u);
    Finish();
    m_app.reset();

    Boxes().Clear();
    Boxes().QueueAnswer(0);
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(DocText(), "text 4");
    EXPECT_EQ(Files().size(), 5u) << "the newest goes on in its own file; the others stay";
    Finish();
    m_app.reset();
}

// The start reads headers only: a file whose size does not match its
// header (here a sparse 2 GiB one) is refused from its first bytes and
// moved aside once.
TEST_F(RecoveryTest, AHugeDamagedFileIsRefusedFromItsHeaderAndMovedAsideOnce) {
    const std::string id = Leave(CRecoveredText{"", ENC_LATIN1, kWritten, "small"});
    const std::string path = RecoveryFolder() + "/" + id + RECOVERY_SUFFIX;
    ASSERT_EQ(::truncate(path.c_str(), off_t(2) << 30), 0);
    testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vellora: ignored the recovery file " + path + ": damaged; kept as " + RecoveryFolder() + "/" + id +
                  RECOVERY_DAMAGED_SUFFIX + "\n");
    EXPECT_TRUE(Prompts().empty());
    Finish();
    m_app.reset();
    testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A write past the file size limit fails (EFBIG: SIGXFSZ ignored, as the
// program does); the journal then stops with one notice, and editing goes on.
TEST_F(RecoveryTest, TheFileSizeLimitStopsTheJournalWithOneNotice) {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    Start();
    Doc()->InsertText(std::string(20000, 'x').c_str());
    Idle();
    const struct rlimit small = {8192, old.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    Tick();
    Tick();
    Type("more");
    Tick();
    const std::string err = testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    const std::string line = "unsaved text is no longer kept: " + OwnFile() + ": File too large";
    EXPECT_EQ(err, "vellora: " + line + "\n");
    EXPECT_EQ(Frame()->GetMessageText(), line);
    EXPECT_TRUE(Doc()->GetRecovery()->IsOff());
    EXPECT_EQ(m_platform.m_timers.GetCount(), 0) << "no timer left running";
    EXPECT_EQ(WithoutSoftBreaks(DocText()).size(), 20004u);
    EXPECT_NE(DocText().find("more"), std::string::npos) << "typing goes on";
    EXPECT_TRUE(Files().empty()) << "no half-written file is left";
}

// The file is a journal: once its base is written, typing appends records
// to the same file (its inode stays) and the file grows by about what was
// typed; only when the record has outgrown the text is it written anew.
TEST_F(RecoveryTest, TypingAppendsToTheFileItMadeUntilTheRecordOutgrowsTheText) {
    Start();
    std::string text;
    while (text.size() < 200000)
        text += "A line of a long mail, as it was before the reply began.\n";
    Doc()->InsertText(text.c_str());
    Idle();
    Tick();
    struct stat first {};
    ASSERT_EQ(::stat(OwnFile().c_str(), &first), 0);
    EXPECT_GE(std::uint64_t(first.st_size), text.size());
    off_t size = first.st_size;
    for (int i = 0; i < 20; ++i) {
        Type("word ");
        Tick();
        struct stat now {};
        ASSERT_EQ(::stat(OwnFile().c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, first.st_ino) << "appended, not written again";
        // Five bytes typed: a record each, some soft breaks moved.
        EXPECT_LT(now.st_size - size, 5 * 40) << i;
        EXPECT_GT(now.st_size, size);
        size = now.st_size;
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        ASSERT_EQ(rec.text, WithoutSoftBreaks(DocText()));
    }
    // A small text: its record soon outgrows it, and it is written anew.
    Command(ID_SELECTALL);
    Type("short");
    Tick();
    Tick();
    struct stat small {};
    ASSERT_EQ(::stat(OwnFile().c_str(), &small), 0);
    ino_t ino = small.st_ino;
    bool bRewritten = false;
    for (int i = 0; i < 200 && !bRewritten; ++i) {
        Doc()->InsertText(std::string(500, char('a' + i % 26)).c_str());
        Idle();
        Command(ID_EDIT_UNDO);
        Tick();
        struct stat now {};
        ASSERT_EQ(::stat(OwnFile().c_str(), &now), 0);
        bRewritten = now.st_ino != ino;
        if (bRewritten) {
            EXPECT_LT(now.st_size, 64 << 10) << "written anew: the short text and a tick's records";
        }
    }
    EXPECT_TRUE(bRewritten);
    CRecoveredText rec;
    std::string why;
    ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
    EXPECT_EQ(rec.text, WithoutSoftBreaks(DocText()));
}

// Killed at random moments while typing, pasting and ticking: the file
// always holds, byte for byte, a text the session really had since the
// tick before the last one (the last tick's own text, or, when the kill
// cut that tick's append short, one the edits passed through on the way
// there); an append cut short is never taken for a change.
TEST_F(RecoveryTest, AKillAtAnyMomentLeavesTheTextOfARecentMoment) {
    std::mt19937 rng(2929);
    // What the child announces: the text after each edit, and each tick.
    struct Moment {
        std::size_t hash;
        std::size_t bTick;
    };
    for (int run = 0; run < 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(RecoveryFolder());
        Start();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const unsigned seed = unsigned(rng());
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            std::mt19937 childRng(seed);
            std::string big;
            while (big.size() < 300000)
                big += "Pasted paragraph of a forwarded mail, line after line.\n";
            auto announce = [&](bool bTick) {
                const Moment m{std::hash<std::string>()(WithoutSoftBreaks(DocText())), bTick};
                if (::write(fds[1], &m, sizeof m) != ssize_t(sizeof m))
                    _exit(1);
            };
            // Each step is one change of the text (its soft breaks apart),
            // so that every text the file can hold is announced.
            for (int step = 0;; ++step) {
                switch (childRng() % 8) {
                case 0: Doc()->InsertText(big.c_str()); break;
                case 1: Win()->Char(VK_BACK); break;
                case 2: Win()->KeyDown(VK_UP, 1 + childRng() % 30); break;
                default: Doc()->InsertText("typed words "); break;
                }
                Idle();
                announce(false);
                if (step % 3 != 0)
                    continue;
                announce(true);
                m_platform.m_timers.Advance(CRecoveryJournal::TICK_MS);
                // As Tick() does: the writer is waited for between slices.
                for (int i = 0; i < 1000 && Doc()->GetRecovery()->IsCopying(); ++i) {
                    Doc()->GetRecovery()->Flush();
                    m_platform.m_timers.Advance(CRecoveryJournal::COPY_TICK_MS);
                }
                Doc()->GetRecovery()->Flush();
            }
        }
        ::close(fds[1]);
        ::usleep(std::uniform_int_distribution<int>(20000, 150000)(rng));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::vector<Moment> moments;
        Moment m;
        while (::read(fds[0], &m, sizeof m) == ssize_t(sizeof m))
            moments.push_back(m);
        ::close(fds[0]);
        // The texts since the tick before the last: from the moment that
        // tick handed on to the last one announced.
        std::vector<std::size_t> tickAt;
        for (std::size_t i = 0; i < moments.size(); ++i)
            if (moments[i].bTick)
                tickAt.push_back(i);
        const std::vector<std::string> own = ListRecoveryFiles(RecoveryFolder());
        if (tickAt.size() < 2) {
            Finish();
            m_app.reset();
            continue;  // killed before a tick was done
        }
        ASSERT_EQ(own.size(), 1u);
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(RecoveryFolder() + "/" + own[0] + RECOVERY_SUFFIX, rec, why)) << why;
        const std::size_t got = std::hash<std::string>()(rec.text);
        bool bRecent = false;
        // A tick's mark follows the moment it hands on.
        for (std::size_t i = tickAt[tickAt.size() - 2] - 1; i < moments.size() && !bRecent; ++i)
            bRecent = !moments[i].bTick && moments[i].hash == got;
        EXPECT_TRUE(bRecent) << "after " << tickAt.size() << " ticks: " << rec.text.size() << " bytes";
        Finish();
        m_app.reset();
    }
}

// Typing at the end of the text between two ticks: the change lies at the
// very end of the writer's copy, and the next tick's file holds it. Once
// with the text wrapped, where the typing moves soft breaks at the end too.
TEST_F(RecoveryTest, TypingAtTheEndBetweenTwoTicksIsInTheNextFile) {
    for (bool bWrap : {false, true}) {
        SCOPED_TRACE(bWrap ? "wrapped" : "not wrapped");
        Start();
        if (bWrap) {
            Command(ID_OPTIONS_WRAP);
            Win()->Resize(90, 200);
        }
        Type("Dear Li, the meeting");
        Tick();
        CRecoveredText rec;
        std::string why;
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        ASSERT_EQ(rec.text, "Dear Li, the meeting");
        ASSERT_EQ(Doc()->m_dwCaret, Doc()->m_dwLength);
        Type(" moved");
        Tick();
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        EXPECT_EQ(rec.text, "Dear Li, the meeting moved");
        Type("\nto Tuesday");
        Tick();
        ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
        EXPECT_EQ(rec.text, "Dear Li, the meeting moved\nto Tuesday");
        EXPECT_EQ(WithoutSoftBreaks(DocText()), rec.text);
        Boxes().QueueAnswer(IDNO);
        Finish();
        m_app.reset();
    }
}


// What a crash leaves is offered at the next start and gives back the text,
// its encoding and its name: a text of each encoding with its own double-
// byte characters, and an untitled text emptied by Backspace (unsaved, yet
// with no byte).
struct RecoveredRow {
    const char* name;
    UINT nCommand;
    SHORT nEncoding;
    std::string text;
    bool bNamed;  // opened from a file rather than untitled
};

class RecoveryRoundTrip : public RecoveryTest, public ::testing::WithParamInterface<RecoveredRow> {};

TEST_P(RecoveryRoundTrip, WhatACrashLeavesComesBackWhole) {
    const RecoveredRow& row = GetParam();
    const std::string mail = m_dir / "mail.txt";
    if (row.bNamed) {
        WriteBytes(mail, "");
        Start(mail);
    } else {
        Start();
    }
    Command(row.nCommand);
    ASSERT_EQ(Doc()->m_nEncoding, row.nEncoding);
    if (row.text.empty()) {
        Type("x");
        Win()->Char(VK_BACK);
        Idle();
    } else {
        Doc()->InsertText(row.text.c_str());
        Idle();
    }
    ASSERT_TRUE(Doc()->IsModified());
    ASSERT_EQ(DocText(), row.text);
    Tick();
    // The crash: the process ends with the file as the last tick left it
    // (an orderly close would remove it).
    const std::string kept = m_dir / "kept";
    const std::string file = OwnFile();
    fs::copy_file(file, kept);
    Boxes().QueueAnswer(IDNO);
    Finish();
    m_app.reset();
    ASSERT_TRUE(Files().empty());
    fs::copy_file(kept, file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    Boxes().Clear();
    Boxes().QueueAnswer(0);  // Recover
    Start();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text.rfind("Recover the unsaved text of " +
                                          std::string(row.bNamed ? mail : "untitled") + " from ",
                                      0),
              0u)
        << Prompts()[0].text;
    EXPECT_EQ(DocText(), row.text);
    EXPECT_EQ(Doc()->m_nEncoding, row.nEncoding);
    EXPECT_EQ(Doc()->GetPathName(), row.bNamed ? mail : "");
    EXPECT_TRUE(Doc()->IsModified());
}

// A character of each double-byte encoding with a trail byte that is ASCII
// elsewhere, beside plain letters and a line feed.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecoveryRoundTrip,
    ::testing::Values(
        RecoveredRow{"latin1", ID_ENC_LATIN1, ENC_LATIN1, "Gr\xFC\xDF" "e,\nJos\xE9", true},
        RecoveredRow{"big5", ID_ENC_BIG5, ENC_BIG5, "\xA4\x40\xA4\x48 Li,\n\xA7\x41\xA6\x6E", false},
        RecoveredRow{"gb", ID_ENC_GB, ENC_GB, "\xC4\xE3\xBA\xC3 Li,\n\xB0\xA1", true},
        RecoveredRow{"sjis", ID_ENC_SJIS, ENC_SJIS, "\x83\x65\x83\x58\x83\x67,\n\x82\xa0", false},
        RecoveredRow{"ksc", ID_ENC_KSC, ENC_KSC, "\xBE\xC8\xB3\xE7 Li,\n\xB0\xA1", true},
        RecoveredRow{"proprietary", ID_ENC_PROPRIETARY, ENC_PROPRIETARY, "\x81\x40\xFE\x7E x,\n\x95\x41", false},
        RecoveredRow{"utf8", ID_ENC_UTF8, ENC_UTF8, "caf\xC3\xA9 \xE4\xB8\xAD,\n\xF0\x9F\x98\x80 \xFF", true},
        RecoveredRow{"emptyUntitled", ID_ENC_LATIN1, ENC_LATIN1, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A decoded file not saved yet has no path but a name of its own in the
// caption: the recovery file keeps that name, the offer says it, and the
// recovered text comes back under it, still without a path.
TEST_F(RecoveryTest, ATextWithATitleButNoPathComesBackUnderItsTitle) {
    Start();
    Doc()->InsertText("begin 644 /etc/letter.txt\n39&5A<B!A;&P-\"G-E92!Y;W4-\"@``\n`\nend\n");
    Command(ID_UUDECODE_DOC);
    Idle();
    ASSERT_EQ(Doc()->GetPathName(), "");
    ASSERT_EQ(Doc()->GetTitle(), "letter.txt");
    Type("P.S. ");  // the decoded text, edited
    Tick();
    CRecoveredText rec;
    std::string why;
    ASSERT_TRUE(ReadRecoveryFile(OwnFile(), rec, why)) << why;
    EXPECT_EQ(rec.strPath, "letter.txt");

    CrashAndRecover();
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text.rfind("Recover the unsaved text of letter.txt from ", 0), 0u) << Prompts()[0].text;
    EXPECT_EQ(DocText(), "P.S. dear all\nsee you\n");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Doc()->GetTitle(), "letter.txt");
    EXPECT_TRUE(Doc()->IsModified());
}

// A text whose file had LF alone comes back from a crash with that: Save of
// the recovered text writes LF alone, as Save of the text before the crash
// would have; a CR LF file's text keeps CR LF.
TEST_F(RecoveryTest, ARecoveredTextIsSavedWithTheLineEndsOfItsFile) {
    for (const bool bLfAlone : {true, false}) {
        SCOPED_TRACE(bLfAlone ? "LF alone" : "CR LF");
        const std::string mail = m_dir / "lines.txt";
        const std::string eol = bLfAlone ? "\n" : "\r\n";
        WriteBytes(mail, "one" + eol + "two" + eol);
        Start(mail);
        Type("zero\n");
        Tick();
        CrashAndRecover();
        ASSERT_EQ(Prompts().size(), 1u);
        ASSERT_EQ(DocText(), "zero\none\ntwo\n");
        Command(ID_FILE_SAVE);
        EXPECT_EQ(ReadBytes(mail), "zero" + eol + "one" + eol + "two" + eol);
        Finish();
        m_app.reset();
        Boxes().Clear();
    }
}
