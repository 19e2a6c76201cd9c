// vellora-tool reading standard input as it arrives: the same input written
// into a pipe in 1-byte, 7-byte and 1 MiB pieces gives every subcommand the
// output (and status) it gives for the input read from a file, and the
// streaming codecs agree with the editor's own encoder and decoder across
// more than one of their blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/peer_process.h"
#include "tools/uu_test_util.h"

namespace {
constexpr std::size_t MIB = 1 << 20;

// Mail in Big5: paragraphs of lines of about 70 bytes, with double-byte
// words, tabs and a long line, blank lines between paragraphs.
std::string MailText(std::mt19937& rng, std::size_t n) {
    static const char* const words[] = {"mail", "the", "\xA4\xA4\xA4\xE5", "letters", "\tindent",
                                        "\xA7\xDA\xAC\x4F", "of", "a", "reply,", "done."};
    std::string text;
    while (text.size() < n) {
        const int lines = 1 + int(rng() % 6);
        for (int l = 0; l < lines; ++l) {
            const std::size_t width = rng() % 50 == 0 ? 900 : 40 + rng() % 40;
            std::string line;
            while (line.size() < width)
                line += std::string(words[rng() % 10]) + " ";
            text += line + "\n";
        }
        text += "\n";
    }
    return text;
}

// Rich Text with groups, destinations, hex escapes and control symbols.
std::string RichText(std::size_t n) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Courier;}}{\\*\\generator x;}\n";
    for (int i = 0; rtf.size() < n; ++i) {
        rtf += "\\pard\\f0 Paragraph " + std::to_string(i) +
               " with {\\b bold {\\i nested}} text, \\'a4\\'a4\\'a4\\'e5, a\\tab tab, "
               "braces \\{ \\} and \\\\ backslash{\\*\\bkmkstart b" +
               std::to_string(i) + "}.\\par\n";
    }
    return rtf + "}";
}

class CliStreamTest : public testing::Test {
protected:
    void SetUp() override {
        m_tool = VelloraToolPath();
        if (m_tool.empty())
            GTEST_SKIP() << "cannot tell where vellora-tool is: set VELLORA_BUILD_DIR";
        ASSERT_TRUE(FileExists(m_tool)) << m_tool << " is missing: build the vellora-tool target";
    }

    // The tool's output for input from a file, then through a pipe in each
    // piece size; every run must give the same status, output and errors.
    ProcessResult ExpectSameThroughPipes(std::vector<std::string> args, const std::string& input) {
        args.insert(args.begin(), m_tool);
        const ProcessResult fromFile = RunProcess(args, m_dir.path(), input);
        for (std::size_t chunk : {std::size_t(1), std::size_t(7), MIB}) {
            const ProcessResult piped = RunProcessThroughPipe(args, m_dir.path(), input, chunk);
            EXPECT_EQ(piped.status, fromFile.status) << args[1] << ", writes of " << chunk;
            EXPECT_EQ(piped.err, fromFile.err) << args[1] << ", writes of " << chunk;
            EXPECT_TRUE(piped.out == fromFile.out)
                << args[1] << ", writes of " << chunk << ": " << piped.out.size() << " bytes, "
                << fromFile.out.size() << " from a file";
        }
        return fromFile;
    }

    std::string m_tool;
    TempDir m_dir;
};

TEST_F(CliStreamTest, TheCodecsGiveTheEditorsBytesWhateverPiecesTheInputComesIn) {
    std::mt19937 rng(13);
    // More than one block of the streaming codecs, and not whole lines.
    const std::string data = RandomBytes(rng, MIB + 45 * 100 + 17);
    const ProcessResult encoded = ExpectSameThroughPipes({"uuencode"}, data);
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_TRUE(encoded.out == Encode(data, "unknown"));

    const ProcessResult decoded = ExpectSameThroughPipes({"uudecode", "-o", "-"}, encoded.out);
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_TRUE(decoded.out == data);
    // Lines ended by CR LF, and a text cut inside a group.
    const std::string crlf = WithCrLf(Encode(data.substr(0, 5000), "x"));
    EXPECT_TRUE(ExpectSameThroughPipes({"uudecode", "-o", "-"}, crlf).out == data.substr(0, 5000));
    // A block cut off before its "end" line: an error, and nothing written,
    // however much of it came before the cut.
    const std::string cut = encoded.out.substr(0, encoded.out.size() / 2 + 2);
    const ProcessResult partial = ExpectSameThroughPipes({"uudecode", "-o", "-"}, cut);
    EXPECT_EQ(partial.status, 2);
    EXPECT_EQ(partial.out, "");
    // No "begin" line at all.
    EXPECT_EQ(ExpectSameThroughPipes({"uudecode", "-o", "-"}, data.substr(0, 3000)).status, 1);
}

TEST_F(CliStreamTest, TheTextCommandsGiveTheSameOutputWhateverPiecesTheInputComesIn) {
    std::mt19937 rng(17);
    const std::string mail = MailText(rng, 96 * 1024);
    const ProcessResult wrapped =
        ExpectSameThroughPipes({"wrap", "--columns", "72", "--encoding", "big5"}, mail);
    EXPECT_EQ(wrapped.status, 0) << wrapped.err;
    EXPECT_GT(wrapped.out.size(), mail.size());
    const ProcessResult unwrapped = ExpectSameThroughPipes({"unwrap", "--encoding", "big5"}, mail);
    EXPECT_EQ(unwrapped.status, 0) << unwrapped.err;
    EXPECT_LT(unwrapped.out.size(), mail.size() * 2);
    const ProcessResult text = ExpectSameThroughPipes({"rtf2text"}, RichText(96 * 1024));
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Paragraph 7 with bold nested text, \xA4\xA4\xA4\xE5"), std::string::npos);
}
}  // namespace
