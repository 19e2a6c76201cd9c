// vellora-tool detect on real mails: prose written in each language as
// UTF-8 (tests/data/detect), turned into the legacy encoding by the system's
// iconv program, must be named as the editor's encoding it was written in;
// in a charset none of them shows right, by that charset's name.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/peer_process.h"

namespace {

struct Encoding {
    const char* prefix;   // the samples' file name prefix and the expected name
    const char* charset;  // iconv's name for the code page mail uses
};
constexpr Encoding kEncodings[] = {
    {"latin1", "CP1252"}, {"big5", "BIG5"}, {"gb", "GBK"}, {"sjis", "CP932"}, {"ksc", "CP949"},
};

class CliDetectTest : public testing::TestWithParam<Encoding> {
protected:
    void SetUp() override {
        m_tool = VelloraToolPath();
        const char* src = std::getenv("VELLORA_SOURCE_DIR");
        if (m_tool.empty() || !src)
            GTEST_SKIP() << "set VELLORA_BUILD_DIR and VELLORA_SOURCE_DIR";
        m_samples = std::string(src) + "/tests/data/detect";
    }
    std::string m_tool;
    std::string m_samples;
    TempDir m_dir;
};

TEST_P(CliDetectTest, NamesTheEncodingOfEachMail) {
    const Encoding& e = GetParam();
    int nSamples = 0;
    for (const std::string& name : ListFolder(m_samples)) {
        if (name.rfind(std::string(e.prefix) + "_", 0) != 0)
            continue;
        ++nSamples;
        const ProcessResult converted = RunProcess({"iconv", "-f", "UTF-8", "-t", e.charset, m_samples + "/" + name}, "/");
        ASSERT_EQ(converted.status, 0) << name << ": " << converted.err;
        ASSERT_GE(converted.out.size(), 300u) << name << " is a mail of several hundred bytes";

        const ProcessResult piped = RunProcess({m_tool, "detect"}, "/", converted.out);
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, std::string(e.prefix) + "\n") << name;

        WriteFileBytes(m_dir / name, converted.out);
        const ProcessResult named = RunProcess({m_tool, "detect", m_dir / name}, "/");
        EXPECT_EQ(named.out, piped.out) << name << " named on the command line";
    }
    EXPECT_GE(nSamples, 3) << "samples of " << e.prefix;
}

INSTANTIATE_TEST_SUITE_P(Mails, CliDetectTest, testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.prefix); });

// The same mails as their UTF-8 files are utf8, and so is each cut short
// inside its last character, as a mail cut mid-character is.
TEST_F(CliDetectTest, UnconvertedMailsAreUtf8EvenCutMidCharacter) {
    int nSamples = 0;
    for (const std::string& name : ListFolder(m_samples)) {
        const ProcessResult whole = RunProcess({m_tool, "detect", m_samples + "/" + name}, "/");
        EXPECT_EQ(whole.out, "utf8\n") << name;
        const std::string bytes = RunProcess({"cat", m_samples + "/" + name}, "/").out;
        size_t cut = bytes.size() / 2;
        while (cut < bytes.size() && (static_cast<unsigned char>(bytes[cut]) & 0xC0) != 0x80)
            ++cut;  // inside a sequence, when the mail has one past the middle
        if (cut < bytes.size()) {
            EXPECT_EQ(RunProcess({m_tool, "detect"}, "/", bytes.substr(0, cut)).out, "utf8\n")
                << name << " cut at " << cut;
        }
        ++nSamples;
    }
    EXPECT_GE(nSamples, 15);
}

TEST(CliDetect, PlainAsciiIsLatin1AndAMissingFileFails) {
    const std::string tool = VelloraToolPath();
    if (tool.empty())
        GTEST_SKIP() << "set VELLORA_BUILD_DIR";
    EXPECT_EQ(RunProcess({tool, "detect"}, "/", "Dear Sir,\nplain ASCII only.\n").out, "latin1\n");
    EXPECT_EQ(RunProcess({tool, "detect"}, "/", "").out, "latin1\n");
    const ProcessResult missing = RunProcess({tool, "detect", "/nonexistent/mail.txt"}, "/");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err, "");
}

// A mail in a charset none of the editor's encodings shows right is named
// by its iconv name, and that name is what convert --from takes: the
// round trip through the tool gives back the UTF-8 mail.
TEST_F(CliDetectTest, AForeignCharsetIsNamedAsConvertTakesIt) {
    const struct {
        const char* prefix;   // the samples made into it
        const char* charset;  // iconv's name for making them
        const char* named;    // what detect prints
    } rows[] = {
        {"sjis", "EUC-JP", "EUC-JP"},
        {"sjis", "ISO-2022-JP", "ISO-2022-JP"},
        {"ksc", "UTF-16", "UTF-16"},
    };
    for (const auto& r : rows) {
        int nSamples = 0;
        for (const std::string& name : ListFolder(m_samples)) {
            if (name.rfind(std::string(r.prefix) + "_", 0) != 0)
                continue;
            ++nSamples;
            SCOPED_TRACE(name + " in " + r.charset);
            const std::string utf8 = RunProcess({"cat", m_samples + "/" + name}, "/").out;
            const ProcessResult converted =
                RunProcess({"iconv", "-f", "UTF-8", "-t", r.charset, m_samples + "/" + name}, "/");
            ASSERT_EQ(converted.status, 0) << converted.err;
            const ProcessResult detected = RunProcess({m_tool, "detect"}, "/", converted.out);
            EXPECT_EQ(detected.status, 0) << detected.err;
            ASSERT_EQ(detected.out, std::string(r.named) + "\n");
            const ProcessResult back =
                RunProcess({m_tool, "convert", "--from", r.named, "--to", "utf8"}, "/", converted.out);
            EXPECT_EQ(back.status, 0) << back.err;
            EXPECT_EQ(back.out, utf8);
        }
        EXPECT_GE(nSamples, 3);
    }
}

}  // namespace
