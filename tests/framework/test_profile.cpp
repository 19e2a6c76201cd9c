// The settings file: sections and keys, atomic saving, the recent-file list
// and the standard settings kept in it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "framework/files/profile.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, line ends included. A missing file gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces any earlier content. The folder must already exist: a stream that failed to open drops
// the text without an error, which is why the tests create the folder first.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A temporary configuration folder, with XDG_CONFIG_HOME and HOME pointing
// into it for the test's length.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vellora-profile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // Both variables are saved before either is changed, so that TearDown can put them back.
        Save("XDG_CONFIG_HOME", m_oldXdg, m_hadXdg);
        Save("HOME", m_oldHome, m_hadHome);
        // Neither folder is created here. Tests that write the file by hand make the config folder
        // first, and the others leave that to CProfile::Save.
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        setenv("HOME", (m_dir / "home").c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", m_oldXdg, m_hadXdg);
        Restore("HOME", m_oldHome, m_hadHome);
        // The overload with an error code does not throw, so a failed removal cannot end the test
        // with an exception.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path Ini() const { return m_dir / "config" / "vellora.ini"; }
    // The iterator gives names in no fixed order, so they are sorted to be compared with a fixed
    // list.
    std::vector<std::string> FilesIn(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;

private:
    // had tells a variable that was unset from one that was empty, since value is empty in both
    // cases.
    static void Save(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    std::string m_oldXdg, m_oldHome;
    bool m_hadXdg = false, m_hadHome = false;
};

}  // namespace

// A relative, an empty and an unset XDG_CONFIG_HOME all lead to .config under HOME.
TEST_F(ProfileTest, PathFollowsXdgConfigHomeElseHomeConfig) {
    EXPECT_EQ(GetProfilePath(), Ini().string());
    EXPECT_EQ(CProfile().GetPath(), Ini().string());
    const fs::path fallback = m_dir / "home" / ".config" / "vellora.ini";
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
    EXPECT_EQ(GetProfilePath(), fallback.string());
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(GetProfilePath(), fallback.string());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetProfilePath(), fallback.string());
}

// The values are chosen to clash with the file's own syntax: equals signs, semicolons, brackets,
// outer blanks, quotes, an empty string and bytes above 127.
TEST_F(ProfileTest, ValuesRoundTripThroughTheFile) {
    const struct {
        const char* section;
        const char* key;
        std::string value;
    } values[] = {
        {"Recent File List", "File1", "/home/u/mail/letter.txt"},
        {"Recent File List", "File2", "/tmp/a=b;c [x].txt"},
        {"Settings", "Blanks", "  padded value\t"},
        {"Settings", "Quoted", "\"in quotes\""},
        {"Settings", "Empty", ""},
        {"Settings", "Utf8", "/home/u/\xE4\xB8\xAD\xE6\x96\x87.txt"},
    };
    {
        // The first profile is gone before the second one loads, so q can have the values from the
        // file only.
        CProfile p;
        p.Load();  // no file yet: nothing held
        for (const auto& v : values)
            ASSERT_TRUE(p.WriteProfileString(v.section, v.key, v.value)) << v.key;
        ASSERT_TRUE(p.WriteProfileInt("Settings", "PreviewPages", 2));
        ASSERT_TRUE(p.WriteProfileInt("Settings", "Negative", -7));
        ASSERT_TRUE(p.Save());
    }
    EXPECT_EQ(FilesIn(Ini().parent_path()), std::vector<std::string>{"vellora.ini"});
    CProfile q;
    q.Load();
    // The default "missing" differs from every stored value, so the empty one has to be found as a
    // key that exists.
    for (const auto& v : values)
        EXPECT_EQ(q.GetProfileString(v.section, v.key, "missing"), v.value) << v.key;
    EXPECT_EQ(q.GetProfileInt("Settings", "PreviewPages", 0), 2);
    EXPECT_EQ(q.GetProfileInt("Settings", "Negative", 0), -7);
    // Names compare without regard to case; missing keys give the default.
    EXPECT_EQ(q.GetProfileString("recent file list", "FILE1"), "/home/u/mail/letter.txt");
    EXPECT_EQ(q.GetProfileString("Settings", "Nope", "dflt"), "dflt");
    EXPECT_EQ(q.GetProfileInt("Nope", "Nope", 5), 5);
    // Loading and reading do not count as changes.
    EXPECT_FALSE(q.IsModified());
}

// One file holds many irregularities at once: a byte-order mark, CRLF line ends, blanks around
// names and values, a repeated key and lines that belong nowhere.
TEST_F(ProfileTest, ReadsHandEditedFiles) {
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(),
              "\xEF\xBB\xBF; a comment\r\n"
              "stray=before any section\r\n"
              "[ Settings ]\r\n"
              "  PreviewPages = 2 \r\n"
              "Twice=first\r\n"
              "twice=second\r\n"
              "Text=12abc\r\n"
              "Word=abc\r\n"
              "Huge=99999999999\r\n"
              "no equals sign\r\n"
              "[Recent File List]\r\n"
              "File1=\"  spaced name  \"\r\n");
    CProfile p;
    p.Load();
    EXPECT_EQ(p.GetProfileInt("Settings", "PreviewPages", 0), 2);
    // Of two keys that differ only in case, the first counts.
    EXPECT_EQ(p.GetProfileString("Settings", "Twice"), "first");
    // The default of -1 shows whether a key was found. "12abc" gives its leading digits, and "abc"
    // gives 0 because the key exists but holds no number.
    EXPECT_EQ(p.GetProfileInt("Settings", "Text", -1), 12);
    EXPECT_EQ(p.GetProfileInt("Settings", "Word", -1), 0);
    // 99999999999 does not fit in an int and is held at the largest value instead of wrapping.
    EXPECT_EQ(p.GetProfileInt("Settings", "Huge", -1), INT_MAX);
    // A key above the first header belongs to no section and is not moved into the one that
    // follows.
    EXPECT_EQ(p.GetProfileString("Settings", "stray", "none"), "none");
    // The quotes protect the blanks inside them and are not part of the value. Without quotes the
    // blanks would go, as they do for PreviewPages above.
    EXPECT_EQ(p.GetProfileString("Recent File List", "File1"), "  spaced name  ");
}

// Editors that write a byte-order mark put it in front of the first
// section header; that section is still read.
TEST_F(ProfileTest, AByteOrderMarkBeforeTheFirstSectionIsPassedOver) {
    fs::create_directories(Ini().parent_path());
    // If the mark stayed joined to the bracket, the line would not be seen as a header, and
    // PreviewPages would belong to no section and read as 0.
    WriteFile(Ini(), "\xEF\xBB\xBF[Settings]\nPreviewPages=2\n");
    CProfile p;
    p.Load();
    EXPECT_EQ(p.GetProfileInt("Settings", "PreviewPages", 0), 2);
}

TEST_F(ProfileTest, RefusesWhatTheFileCannotHold) {
    CProfile p;
    // A line break would start a new key or section in the file.
    EXPECT_FALSE(p.WriteProfileString("Recent File List", "File1", "/tmp/x\n[Settings]"));
    // Written out, this would be the line "Key=x=v", which reads back as the key "Key" with the
    // value "x=v".
    EXPECT_FALSE(p.WriteProfileString("Settings", "Key=x", "v"));
    // The header would close at the first bracket and name another section.
    EXPECT_FALSE(p.WriteProfileString("Sect]ion", "Key", "v"));
    EXPECT_FALSE(p.WriteProfileString("Settings", "", "v"));
    // A refused write leaves the profile unmodified, so the Save below succeeds without making a
    // file.
    EXPECT_FALSE(p.IsModified());
    EXPECT_TRUE(p.Save());  // nothing to write: no file made
    EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(ProfileTest, SaveReplacesTheFileInOneStepAndKeepsItsMode) {
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(), "[Settings]\nPreviewPages=1\n");
    // Set with chmod, which the umask does not affect, so the mode compared after saving is
    // exactly 0640.
    chmod(Ini().c_str(), 0640);
    CProfile p;
    p.Load();
    struct stat before;
    ASSERT_EQ(stat(Ini().c_str(), &before), 0);
    ASSERT_TRUE(p.WriteProfileInt("Settings", "PreviewPages", 2));
    ASSERT_TRUE(p.Save());
    struct stat after;
    ASSERT_EQ(stat(Ini().c_str(), &after), 0);
    // Rewriting the file in place would have kept its inode number. The old and the new file exist
    // side by side until the rename, so their numbers must differ.
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(Ini()), "[Settings]\nPreviewPages=2\n");
    EXPECT_EQ(FilesIn(Ini().parent_path()), std::vector<std::string>{"vellora.ini"});
}

TEST_F(ProfileTest, FailedSaveLeavesNoTemporaryFile) {
    fs::create_directories(Ini());  // a folder where the file should be: rename fails
    CProfile p;
    ASSERT_TRUE(p.WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_FALSE(p.Save());
    // After a failed save the changes still count as unsaved, so a later Save can try again.
    EXPECT_TRUE(p.IsModified());
    // The one entry is the folder that blocks the name. The temporary file has been removed.
    EXPECT_EQ(FilesIn(Ini().parent_path()), std::vector<std::string>{"vellora.ini"});
    EXPECT_TRUE(fs::is_directory(Ini()));

    // A file where the folder should be.
    CProfile q((m_dir / "plainfile" / "vellora.ini").string());
    // The folder of q's path is now a regular file, so Save can neither create the folder nor put
    // anything in it, and must leave that file alone.
    WriteFile(m_dir / "plainfile", "x");
    ASSERT_TRUE(q.WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_FALSE(q.Save());
    EXPECT_EQ(ReadFile(m_dir / "plainfile"), "x");
}

TEST_F(ProfileTest, SaveCreatesTheFolderAndFollowsASymlink) {
    {
        CProfile p;  // config folder does not exist yet
        ASSERT_TRUE(p.WriteProfileString("Settings", "A", "1"));
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(ReadFile(Ini()), "[Settings]\nA=1\n");
    }
    // A settings file kept elsewhere and linked in stays linked.
    const fs::path real = m_dir / "dotfiles" / "vellora.ini";
    fs::create_directories(real.parent_path());
    // Moves the saved file away and then links its old name to the new place, so the next Load and
    // Save go through the link.
    fs::rename(Ini(), real);
    fs::create_symlink(real, Ini());
    CProfile p;
    p.Load();
    EXPECT_EQ(p.GetProfileString("Settings", "A"), "1");
    ASSERT_TRUE(p.WriteProfileString("Settings", "A", "2"));
    ASSERT_TRUE(p.Save());
    // Renaming over the link itself would turn it into a regular file and leave the real one with
    // A=1, so Save has to replace the file the link leads to.
    EXPECT_TRUE(fs::is_symlink(Ini()));
    EXPECT_EQ(ReadFile(real), "[Settings]\nA=2\n");
}

TEST_F(ProfileTest, DeletingTheLastKeyDropsTheSection) {
    CProfile p;
    ASSERT_TRUE(p.WriteProfileString("Recent File List", "File1", "/a"));
    ASSERT_TRUE(p.WriteProfileString("Settings", "PreviewPages", "2"));
    // The key is found in spite of its different case. It was the only one in its section, so the
    // header is not written either.
    p.DeleteProfileEntry("Recent File List", "file1");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(ReadFile(Ini()), "[Settings]\nPreviewPages=2\n");
}

// ---- recent-file list ----

namespace {

// Copies the names held, newest first, so that a whole list can be compared at once.
std::vector<std::string> Names(const CRecentFileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); i++)
        names.push_back(list[i]);
    return names;
}

}  // namespace

TEST(RecentFileList, AddPutsFirstWithoutDuplicatesAndKeepsFour) {
    CRecentFileList list;
    // GetSize is how many names the list can hold, and GetCount is how many it holds now.
    EXPECT_EQ(list.GetSize(), 4);
    // An index with no name behind it gives an empty string.
    EXPECT_EQ(list[0], "");
    for (const char* p : {"/d/a", "/d/b", "/d/c", "/d/d"})
        list.Add(p);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/d/d", "/d/c", "/d/b", "/d/a"}));
    list.Add("/d/b");  // already held: moves to the front
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/d/b", "/d/d", "/d/c", "/d/a"}));
    list.Add("/d/e");  // new: the oldest drops off
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/d/e", "/d/b", "/d/d", "/d/c"}));
    // The path is tidied as text: "." goes and "x/.." cancels out, leaving /d/e, which is already
    // first. No folder x needs to exist.
    list.Add("/d/./x/../e");  // the same file, spelled differently
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/d/e", "/d/b", "/d/d", "/d/c"}));
    // Takes out /d/b, and the names behind it move up.
    list.Remove(1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/d/e", "/d/d", "/d/c"}));
    list.Remove(7);  // out of range: nothing
    EXPECT_EQ(list.GetCount(), 3);
    // A name with a line break could not be stored in the settings file, so the list does not take
    // it.
    list.Add("/d/bad\nname");
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(RecentFileList, RelativeNamesAreMadeAbsolute) {
    CRecentFileList list;
    list.Add("notes.txt");
    // The name is completed from the current folder at the time of Add, so it still means the same
    // file after the folder changes.
    EXPECT_EQ(list[0], (fs::current_path() / "notes.txt").string());
}

TEST_F(ProfileTest, ListAndPreviewPagesPersistAsTheStandardSettings) {
    CRecentFileList list;
    // Starts at -1 so that the 0 checked below must have been set by LoadStdProfileSettings.
    int pages = -1;
    {
        CProfile p;
        p.Load();
        LoadStdProfileSettings(p, list, pages);
        EXPECT_EQ(pages, 0);  // until the user has chosen
        EXPECT_EQ(list.GetCount(), 0);
        // Files that do not exist are kept like any other.
        for (const char* name : {"/gone/one.txt", "/gone/two.txt", "/gone/three.txt"})
            list.Add(name);
        // This only puts the settings into the profile. The file changes when p.Save runs, so that
        // call has to follow.
        SaveStdProfileSettings(p, list, 0);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(ReadFile(Ini()),
                  "[Recent File List]\n"
                  "File1=/gone/three.txt\n"
                  "File2=/gone/two.txt\n"
                  "File3=/gone/one.txt\n");  // 0 pages is not written
    }
    {
        CProfile p;
        p.Load();
        CRecentFileList again;
        LoadStdProfileSettings(p, again, pages);
        EXPECT_EQ(Names(again), Names(list));
        // Opening one failed: it leaves the list, and the file loses its key.
        again.Remove(0);
        // The list is one name shorter than the file's, so File3 must be deleted as well as File1
        // and File2 rewritten. A File3 left over would bring /gone/one.txt in a second time.
        SaveStdProfileSettings(p, again, 2);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(ReadFile(Ini()),
                  "[Recent File List]\n"
                  "File1=/gone/two.txt\n"
                  "File2=/gone/one.txt\n"
                  "\n"
                  "[Settings]\n"
                  "PreviewPages=2\n");
    }
    CProfile p;
    p.Load();
    // list still holds the three names from the first block. Two come back, so loading replaces
    // what was there instead of adding to it.
    LoadStdProfileSettings(p, list, pages);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/gone/two.txt", "/gone/one.txt"}));
}

TEST_F(ProfileTest, ReadListDropsGapsAndRepeats) {
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(), "[Recent File List]\nFile1=/a\nFile3=/b\nFile4=/a\nFile5=/c\n");
    CProfile p;
    p.Load();
    CRecentFileList list;
    list.ReadList(p);
    // The missing File2 is skipped and File4 repeats /a. File5 lies beyond the four names the list
    // can hold and is not taken, although only two places are filled.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/a", "/b"}));
}

TEST_F(ProfileTest, MenuTextShortensNamesForTheFileMenu) {
    const std::string home = (m_dir / "home").string();
    // Each Add goes to the front, so the entries end up in the reverse of the order below: index 0
    // is the name added last.
    CRecentFileList list;
    list.Add("/very/long/folder/names/that/do/not/fit/brief.txt");
    list.Add(home + "/mail/R&D notes.txt");
    list.Add("/srv/mail/today.txt");
    list.Add("/srv/mail/an-extremely-long-file-name-that-fits-nowhere.txt");
    // A file in the folder passed in is shown by its name alone. The next check shows that a slash
    // at the end of that folder makes no difference.
    EXPECT_EQ(list.GetMenuText(0, "/srv/mail"), "&1 an-extremely-long-file-name-that-fits-nowhere.txt");
    EXPECT_EQ(list.GetMenuText(1, "/srv/mail/"), "&2 today.txt");
    EXPECT_EQ(list.GetMenuText(1, "/elsewhere"), "&2 /srv/mail/today.txt");
    // The home folder becomes "~", and the "&" is doubled because a single one would mark a
    // shortcut letter in the menu.
    EXPECT_EQ(list.GetMenuText(2, "/elsewhere"), "&3 ~/mail/R&&D notes.txt");
    // Middle folders give way to "..." while the first one and the last few stay. This text is 30
    // characters long without its number, and keeping "/that" too would make it 35.
    EXPECT_EQ(list.GetMenuText(3, "/elsewhere"), "&4 /very/.../do/not/fit/brief.txt");
    // When the file name alone is too long, it is shown whole and all the folders are dropped.
    EXPECT_EQ(list.GetMenuText(0, "/elsewhere"), "&1 an-extremely-long-file-name-that-fits-nowhere.txt");
}

namespace {

// Loads the profile on another thread; FALSE when that took longer than any
// read of a settings file should (a FIFO with no writer would block for
// ever: it is then given a writer, so that the thread ends).
bool LoadsPromptly(CProfile& p, const fs::path& fifo) {
    std::future<void> done = std::async(std::launch::async, [&p] { p.Load(); });
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
    // Opening a FIFO for writing with O_NONBLOCK fails at once if no reader is there, so this
    // cannot hang. If the loader is stuck in its open, the open succeeds and the close then gives
    // the loader its end of file.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        close(fd);
    // The thread uses p by reference, so it must have finished before the caller can destroy p.
    done.wait();
    return false;
}

}  // namespace

TEST_F(ProfileTest, WhatIsNoSettingsFileGivesTheDefaultsAtOnce) {
    const std::string good = "[Settings]\nPreviewPages=2\n";
    std::string big = good;
    // The text begins with valid settings and grows until it is over 1 MiB. Getting the default
    // for PreviewPages therefore shows that the whole file is refused, not read up to the limit.
    while (big.size() <= (size_t(1) << 20))
        big += "; a comment that makes the file larger than any settings file\n";
    // The case with a NUL gives its length because a literal would otherwise end at the NUL: six
    // characters, the NUL, two control bytes, "junk" and the line end make 14.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a file of more than 1 MiB", [&big](const fs::path& p) { WriteFile(p, big); }},
        {"a file with a NUL in it",
         [&good](const fs::path& p) { WriteFile(p, good + std::string("Tabs=4\0\x01\x02junk\n", 14)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // remove_all deletes a link and not what it points to, so the device files of the earlier
        // cases are not touched.
        fs::remove_all(Ini().parent_path(), ec);
        fs::create_directories(Ini().parent_path());
        c.make(Ini());
        CProfile p;
        // Gives the profile an unsaved value, so the checks below can show that Load drops it and
        // clears the modified state even when the file is refused.
        ASSERT_TRUE(p.WriteProfileString("Old", "Key", "held before"));
        ASSERT_TRUE(LoadsPromptly(p, Ini()));
        EXPECT_EQ(p.GetProfileInt("Settings", "PreviewPages", 0), 0);
        EXPECT_EQ(p.GetProfileString("Old", "Key", "gone"), "gone");
        EXPECT_FALSE(p.IsModified());
    }
    // The same settings in a file of their own are read.
    fs::remove_all(Ini().parent_path());
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(), good);
    CProfile p;
    p.Load();
    EXPECT_EQ(p.GetProfileInt("Settings", "PreviewPages", 0), 2);
}

TEST_F(ProfileTest, ManyEntriesReadWithTheFirstOfEqualNamesCounting) {
    // Close to the size limit: 60,000 keys in two halves of one section,
    // each key a second time in other case further down, which does not count.
    std::string text = "[Many]\n";
    for (int i = 0; i < 30000; i++)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "[Other]\nx=1\n[MANY]\n";
    for (int i = 30000; i < 60000; i++)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 60000; i += 1000)
        text += "KEY" + std::to_string(i) + "=again\n";
    // The text comes to about 879,000 bytes against a limit of 1,048,576. Over the limit the whole
    // file would be refused, and the test would no longer be about repeated names.
    ASSERT_LE(text.size(), size_t(1) << 20);
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(), text);
    CProfile p;
    p.Load();
    // The numbers cover both ends of each half and some keys that are repeated. For 1000, 30000
    // and 59000 a later "again" that counted would read as 0. Keys from 30000 on also show that
    // [MANY] continues [Many].
    for (int i : {0, 1, 999, 1000, 29999, 30000, 30001, 59000, 59999})
        EXPECT_EQ(p.GetProfileInt("many", "key" + std::to_string(i), -1), i) << i;
    // One past the last key gives the default.
    EXPECT_EQ(p.GetProfileInt("Many", "Key60000", -1), -1);
    EXPECT_EQ(p.GetProfileInt("Other", "x", 0), 1);
}

TEST_F(ProfileTest, ReadListDropsNamesNoFileCanHave) {
    // PATH_MAX counts the terminating NUL, so a usable path has at most PATH_MAX - 1 bytes. This
    // one has PATH_MAX + 1.
    const std::string tooLong = "/" + std::string(PATH_MAX, 'a');
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'c');  // PATH_MAX - 1 bytes
    fs::create_directories(Ini().parent_path());
    WriteFile(Ini(), "[Recent File List]\nFile1=" + tooLong + "\nFile2=/tmp/b.txt\nFile3=" + longest +
                         "\nFile4=" + tooLong + "x\n");
    CProfile p;
    p.Load();
    CRecentFileList list(4);
    list.ReadList(p);
    // File1 and File4 are dropped as too long. The other two close up and keep their order, and
    // the name of exactly the greatest length stays.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[0], "/tmp/b.txt");
    EXPECT_EQ(list[1], longest);
}
