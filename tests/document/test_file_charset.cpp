// Which bytes a load loses, and the charset of a file the editor does not
// keep as it is, on files the iconv program makes from a text written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "document/file_charset.h"
#include "document/kept_bytes.h"
#include "framework/text/dbcs.h"

namespace {

// The iconv program's output for UTF-8 text.
std::string Iconv(const std::string& utf8, const char* to) {
    char in[] = "/tmp/vellora-charset-XXXXXX";
    const int fd = ::mkstemp(in);
    EXPECT_GE(fd, 0);
    FILE* f = ::fdopen(fd, "wb");
    std::fwrite(utf8.data(), 1, utf8.size(), f);
    std::fclose(f);
    std::string out;
    const std::string cmd = std::string("iconv -f UTF-8 -t ") + to + " '" + in + "'";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << cmd;
    }
    std::remove(in);
    return out;
}

DWORD Lost(const std::string& s) { return CountLostBytes(reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size())); }

TEST(LostBytes, EveryDroppedByteCountsButTheCrOfACrLfPair) {
    const struct {
        const char* name;
        std::string bytes;
        DWORD nLost;
    } rows[] = {
        {"empty", "", 0},
        {"tabsAndLf", "a\tb\nc", 0},
        {"crLf", "a\r\nb\r\n", 0},
        {"loneCr", "a\rb", 1},
        {"crAtTheEnd", "a\r", 1},
        {"crBeforeCrLf", "a\r\r\n", 1},
        {"crLfCr", "\r\n\r", 1},
        {"nulEscFormFeed", std::string("\0\x1b\x0c", 3), 3},
        {"delAndHighBytesStay", "\x7f\x80\xff", 0},
        // Past the sixteen-byte blocks of the count too.
        {"longWithCrs", std::string(40, 'x') + "\r\n" + std::string(20, 'y') + "\r" + "\x01", 2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Lost(r.bytes), r.nLost) << r.name;
}

// "山田様、明日の会議は午後三時からです。" and so on: enough text for the
// detector to settle.
const std::string kJapanese =
    "\xE5\xB1\xB1\xE7\x94\xB0\xE6\xA7\x98\xE3\x80\x81\xE6\x98\x8E\xE6\x97\xA5\xE3\x81\xAE\xE4\xBC\x9A"
    "\xE8\xAD\xB0\xE3\x81\xAF\xE5\x8D\x88\xE5\xBE\x8C\xE4\xB8\x89\xE6\x99\x82\xE3\x81\x8B\xE3\x82\x89"
    "\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82\xE3\x82\x88\xE3\x82\x8D\xE3\x81\x97\xE3\x81\x8F\xE3\x81\x8A"
    "\xE9\xA1\x98\xE3\x81\x84\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82\n";
// "简体中文测试，今天天气很好。我们明天见面吧。"
const std::string kChinese =
    "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95\xEF\xBC\x8C\xE4\xBB\x8A"
    "\xE5\xA4\xA9\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD\xE3\x80\x82\xE6\x88\x91\xE4\xBB\xAC"
    "\xE6\x98\x8E\xE5\xA4\xA9\xE8\xA7\x81\xE9\x9D\xA2\xE5\x90\xA7\xE3\x80\x82\n";

struct CharsetRow {
    const char* name;
    std::string bytes;
    const char* strName;   // "" when none is told
    const char* strShown;
    int nNearest;
};

TEST(ForeignCharset, FilesIconvMadeAreToldByTheirMarksEscapesOrTheDetector) {
    const CharsetRow rows[] = {
        {"iso2022jp", Iconv(kJapanese, "ISO-2022-JP"), "ISO-2022-JP", "ISO-2022-JP", ENC_SJIS},
        {"iso2022jpWithJisX0212", "\x1b$B0!\x1b$(D0!\x1b(B\n", "ISO-2022-JP-2", "ISO-2022-JP", ENC_SJIS},
        {"iso2022kr", Iconv("\xED\x95\x9C\xEA\xB8\x80\n", "ISO-2022-KR"), "ISO-2022-KR", "ISO-2022-KR", ENC_KSC},
        {"eucJp", Iconv(kJapanese, "EUC-JP"), "EUC-JP", "EUC-JP", ENC_SJIS},
        {"gb18030", Iconv(kChinese, "GB18030"), "GB18030", "GB18030", ENC_GB},
        {"utf16le", "\xFF\xFE" + Iconv(kJapanese, "UTF-16LE"), "UTF-16", "UTF-16LE", -1},
        {"utf16be", "\xFE\xFF" + Iconv(kJapanese, "UTF-16BE"), "UTF-16", "UTF-16BE", -1},
        {"utf32le", "\xFF\xFE" + std::string(2, '\0') + Iconv("ab\n", "UTF-32LE"), "UTF-32", "UTF-32LE", -1},
        // Read as they are by one of the editor's encodings: none.
        {"utf8", kJapanese, "", "", -1},
        {"shiftJis", Iconv(kJapanese, "CP932"), "", "", -1},
        {"ascii", "plain\rtext\r", "", "", -1},
        {"escapeAlone", "a\x1b[1mbold\n", "", "", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(r.bytes.empty());
        const CFileCharset cs = ForeignCharsetOf(reinterpret_cast<const BYTE*>(r.bytes.data()), DWORD(r.bytes.size()));
        EXPECT_EQ(cs.strName, r.strName);
        EXPECT_EQ(cs.strShown, r.strShown);
        EXPECT_EQ(cs.nNearest, r.nNearest);
    }
}

// "Привет! Это письмо на русском языке, мы встретимся завтра утром.\n"
const std::string kRussian =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82! \xD0\xAD\xD1\x82\xD0\xBE \xD0\xBF\xD0\xB8\xD1\x81"
    "\xD1\x8C\xD0\xBC\xD0\xBE \xD0\xBD\xD0\xB0 \xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xBE\xD0\xBC "
    "\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB5, \xD0\xBC\xD1\x8B \xD0\xB2\xD1\x81\xD1\x82\xD1\x80\xD0\xB5"
    "\xD1\x82\xD0\xB8\xD0\xBC\xD1\x81\xD1\x8F \xD0\xB7\xD0\xB0\xD0\xB2\xD1\x82\xD1\x80\xD0\xB0 \xD1\x83"
    "\xD1\x82\xD1\x80\xD0\xBE\xD0\xBC.\n";

// Text that loses no byte: a charset is named only where the encoding it
// would be shown in gives other characters than the charset holds.
TEST(MisreadCharset, IsNamedOnlyWhereTheShownEncodingReadsOtherCharacters) {
    const struct {
        const char* name;
        std::string bytes;
        int nShown;
        const char* strName;  // "" when none is named
        int nNearest;
    } rows[] = {
        {"eucJp", Iconv(kJapanese, "EUC-JP"), -1, "EUC-JP", ENC_SJIS},
        {"eucJpShownAsShiftJis", Iconv(kJapanese, "EUC-JP"), ENC_SJIS, "EUC-JP", ENC_SJIS},
        {"cyrillic", Iconv(kRussian + kRussian, "WINDOWS-1251"), -1, "WINDOWS-1251", -1},
        // Four-byte characters that GB's two-byte table has no reading of.
        {"gb18030WithFourByteCharacters",
         Iconv(kChinese + "\xF0\x9F\x98\x80\xE3\x90\x80\n" + kChinese, "GB18030"), -1, "GB18030", ENC_GB},
        // Named GB18030 by the detector, but all of it GBK: GB shows it right.
        {"gb18030AllGbk", Iconv(kChinese, "GB18030"), -1, "", -1},
        {"utf8", kJapanese, -1, "", -1},
        {"shiftJis", Iconv(kJapanese, "CP932"), -1, "", -1},
        {"ascii", "plain text\n", -1, "", -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const CFileCharset cs =
            MisreadCharsetOf(reinterpret_cast<const BYTE*>(r.bytes.data()), DWORD(r.bytes.size()), r.nShown);
        EXPECT_EQ(cs.strName, r.strName);
        EXPECT_EQ(cs.nNearest, r.nNearest);
    }
}

}  // namespace
