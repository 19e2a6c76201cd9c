/*
 * Follows a file name both ways through the encoding: a path is reduced to the title that goes
 * into the encoded text, and a name is reduced to its last part before it serves as a file name.
 * Most cases sit in tables of input and expected result; the rest try buffer limits, work in place
 * and a decoded text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/file_title.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"

namespace {
// One row serves two functions: GetFileTitle must give result, and GetUuencodeFileName must give
// title, which is the fallback wherever the first one fails.
struct TitleCase {
    const char* path;
    SHORT result;       // 0, negative (-1) or the size needed
    const char* title;  // on success; the "unknown" fallback otherwise
};

TEST(GetFileTitle, GivesTheNameWithoutFolders) {
    // These strings must outlive the table, which holds pointers into them. The 300 letters need
    // 301 bytes with the NUL, hence that result; 255 letters still fit.
    const std::string longName(300, 'L');
    const std::string longPath = "/tmp/" + longName;
    const std::string name255(255, 'k');
    const std::string path255 = "/d/" + name255;
    const TitleCase cases[] = {
        {"/home/user/mail/x.txt", 0, "x.txt"},
        {"x.txt", 0, "x.txt"},
        {"./a b.tar.gz", 0, "a b.tar.gz"},
        {"/a/.hidden", 0, ".hidden"},
        {"/a/b/", -1, "unknown"},
        {"/", -1, "unknown"},
        {"", -1, "unknown"},
        {"/a/..", -1, "unknown"},
        {".", -1, "unknown"},
        {path255.c_str(), 0, name255.c_str()},
        {longPath.c_str(), 301, "unknown"},
    };
    for (const TitleCase& c : cases) {
        // Filled beforehand to show that a failure leaves the caller's buffer alone.
        char title[FILE_TITLE_SIZE] = "untouched";
        EXPECT_EQ(GetFileTitle(c.path, title, FILE_TITLE_SIZE), c.result) << c.path;
        EXPECT_STREQ(title, c.result == 0 ? c.title : "untouched") << c.path;
        char name[FILE_TITLE_SIZE];
        GetUuencodeFileName(c.path, name);
        EXPECT_STREQ(name, c.title) << c.path;
    }
    char title[4];
    EXPECT_EQ(GetFileTitle(nullptr, title, sizeof title), -1);
    EXPECT_EQ(GetFileTitle("/x/abcd", title, sizeof title), 5) << "needs the NUL too";
    EXPECT_EQ(GetFileTitle("/x/abc", title, sizeof title), 0);
    EXPECT_STREQ(title, "abc");
}

// The name stands on the "begin" line, which a line break would split in two.
TEST(GetUuencodeFileName, ATitleWithALineBreakIsEncodedAsUnknown) {
    for (const char* path : {"/tmp/a\nb", "/tmp/a\rb", "/tmp/end\n"}) {
        char name[FILE_TITLE_SIZE];
        GetUuencodeFileName(path, name);
        EXPECT_STREQ(name, "unknown") << path;
    }
}

TEST(SafeFileName, KeepsOnlyTheLastPartOfTheName) {
    // Backslashes separate folders just as slashes do. An empty last part, "." and ".." become
    // "unknown", while "..." and surrounding spaces are kept.
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"x.txt", "x.txt"},
        {"../../x", "x"},
        {"/etc/passwd", "passwd"},
        {"a/b/c.bin", "c.bin"},
        {"..\\..\\WINDOWS\\win.ini", "win.ini"},
        {"C:\\DOCS\\A.TXT", "A.TXT"},
        {"dir/", "unknown"},
        {"../..", "unknown"},
        {"..", "unknown"},
        {".", "unknown"},
        {"/", "unknown"},
        {"", "unknown"},
        {"a/ b ", " b "},
        {".profile", ".profile"},
        {"...", "..."},
    };
    for (const auto& c : cases) {
        char safe[UUDECODE_NAME_SIZE];
        SafeFileName(c.name, safe, sizeof safe);
        EXPECT_STREQ(safe, c.safe) << c.name;
    }
}

TEST(SafeFileName, WorksInPlaceAndCutsToTheBuffer) {
    char name[UUDECODE_NAME_SIZE] = "../up/file.dat";
    SafeFileName(name, name, sizeof name);
    EXPECT_STREQ(name, "file.dat");
    // Room for four letters and the NUL.
    char small[5];
    SafeFileName("a/abcdefgh", small, sizeof small);
    EXPECT_STREQ(small, "abcd");
}

TEST(SafeFileName, TheDecodedNameOfAnEncodedPathHasNoFolders) {
    // The data line holds three bytes, "abc".
    const std::string text = "begin 600 ../../../home/user/.bashrc\n#86)C\n`\nend\n";
    char name[UUDECODE_NAME_SIZE];
    DWORD count = 0;
    // With a null output the call still gives the name, folders included, so reducing it is left
    // to the SafeFileName call that follows.
    ASSERT_TRUE(UudecodeBuffer(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), nullptr, name, &count));
    EXPECT_STREQ(name, "../../../home/user/.bashrc");
    SafeFileName(name, name, sizeof name);
    EXPECT_STREQ(name, ".bashrc");
}
}  // namespace
