// vellora-tool where a failure or a limit used to lie or kill: a cut block
// never reaches a pipe's reader, standard output by any of its names is
// written as it stands, every limit is an error line with status 2, memory
// stays flat on endless input, and the messages say what is missing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_process.h"
#include "tool_fixture.h"
#include "support/uu_test_util.h"

namespace {

// A sanitizer's shadow memory is address space far beyond any ulimit -v
// that shows a leak of memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerShadow = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizerShadow = true;
#else
constexpr bool kSanitizerShadow = false;
#endif
#else
constexpr bool kSanitizerShadow = false;
#endif

class CliSafetyTest : public CToolFixture<> {
protected:
    // The shell only points streams and limits; "$0" is the tool.
    ProcessResult Shell(const std::string& script, const std::string& input = "") {
        return RunProcess({"/bin/sh", "-c", script, m_tool}, m_dir.path(), input);
    }
};

// A block cut off after its first data line, written to a FIFO a program
// reads: the reader gets nothing, and "nothing written" is true.
TEST_F(CliSafetyTest, AReaderOfAPipeGetsNothingOfACutBlock) {
    const std::string whole = Encode("hello world, and more of the attachment", "h");
    const std::size_t data = whole.find('\n', whole.find("begin ")) + 1;
    const std::string cut = whole.substr(0, whole.find('\n', data) + 1);
    WriteFileBytes(m_dir / "cut.uu", cut);
    WriteFileBytes(m_dir / "whole.uu", whole);
    const std::string fifo = m_dir / "ff";
    for (const char* input : {"cut.uu", "whole.uu"}) {
        SCOPED_TRACE(input);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string got;
        std::atomic<bool> done{false};
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        std::thread reader([&] {
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, size_t(n));
                else if (done)
                    break;
                else
                    ::usleep(1000);
            }
        });
        const ProcessResult r = Tool({"uudecode", "-o", "ff", input});
        done = true;
        reader.join();
        ::close(fd);
        ::unlink(fifo.c_str());
        if (std::string(input) == "cut.uu") {
            EXPECT_EQ(r.status, 2);
            ExpectOneErrorLine(r);
            EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
            EXPECT_EQ(got, "") << "the reader got bytes of a block said to be unwritten";
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(got, "hello world, and more of the attachment");
        }
    }
}

// -o /dev/stdout and its other names write standard output as it stands:
// appended to a file opened with >>, into a pipe; never a new file renamed
// over the one behind it.
TEST_F(CliSafetyTest, StandardOutputByAnyNameIsWrittenAsItStands) {
    WriteFileBytes(m_dir / "in.uu", Encode("decoded bytes\n", "x.bin"));
    for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        WriteFileBytes(m_dir / "log.txt", "line 1\nline 2\n");
        ProcessResult r = Shell(std::string("\"$0\" uudecode -o ") + name + " in.uu >> log.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadFileBytes(m_dir / "log.txt"), "line 1\nline 2\ndecoded bytes\n");
        r = Shell(std::string("\"$0\" uudecode -o ") + name + " in.uu | cat");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "decoded bytes\n");
        EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"in.uu", "log.txt"}));
    }
}

// A name the block chose is a file name, even "-".
TEST_F(CliSafetyTest, ABlockNamedDashMakesAFileNamedDash) {
    const ProcessResult r = Tool({"uudecode"}, Encode("payload", "-"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFileBytes(m_dir / "-"), "payload");
}

// ulimit -f: the write fails (EFBIG) instead of killing the tool; one line,
// status 2, the target's old bytes kept, a hard-linked one too.
TEST_F(CliSafetyTest, TheFileSizeLimitIsAnErrorNotAKill) {
    std::mt19937 rng(26);
    const std::string data = RandomBytes(rng, 200000);
    WriteFileBytes(m_dir / "in.uu", Encode(data, "x.bin"));
    WriteFileBytes(m_dir / "old.bin", "old bytes");
    ASSERT_EQ(::link((m_dir / "old.bin").c_str(), (m_dir / "linked.bin").c_str()), 0);
    for (const char* target : {"new.bin", "old.bin", "-"}) {
        SCOPED_TRACE(target);
        // 64 blocks of 512 bytes: 32 KiB.
        const ProcessResult r = Shell(std::string("ulimit -f 64; \"$0\" uudecode -o ") + target +
                                      " in.uu" + (std::string(target) == "-" ? " > out.bin" : ""));
        EXPECT_EQ(r.status, 2) << r.err;
        ExpectOneErrorLine(r);
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(m_dir / "old.bin"), "old bytes");
        EXPECT_EQ(ReadFileBytes(m_dir / "linked.bin"), "old bytes");
        EXPECT_FALSE(FileExists(m_dir / "new.bin"));
        std::remove((m_dir / "out.bin").c_str());
        EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"in.uu", "linked.bin", "old.bin"}));
    }
}

// Endless input under a limit of address space far below what it would
// take to hold it: unwrap streams a paragraph of any length, and detect
// decides from what the detector looks at. Neither runs out of memory.
TEST_F(CliSafetyTest, EndlessInputInFlatMemory) {
    if (kSanitizerShadow)
        GTEST_SKIP() << "a sanitizer build cannot run under ulimit -v: the main build runs this";
    // The limit holds for the tool alone; its status goes to a file.
    const std::string limit = "(ulimit -v 262144; \"$0\" ";
    // A line that never ends: the reader of the output stops after 64 MiB.
    ProcessResult r = Shell("yes abcdefgh | tr -d '\\n' | " + limit +
                            "unwrap; echo $? > status) | head -c 67108864 | wc -c");
    EXPECT_EQ(r.out, "67108864\n") << r.err;
    // Stopped by the closed pipe (SIGPIPE, as any filter is), never by a
    // failed allocation (std::bad_alloc, status 134).
    const std::string status = ReadFileBytes(m_dir / "status");
    EXPECT_TRUE(status == "141\n" || status == "2\n") << status << r.err;
    EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
    // Bytes the load drops, without end: nothing to write, and no growth.
    r = Shell("head -c 400000000 /dev/zero | " + limit + "unwrap; echo $? > status) | wc -c");
    EXPECT_EQ(r.out, "0\n") << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "status"), "0\n") << r.err;
    // detect answers from the start of an endless input and stops.
    r = Shell("yes 'plain words' | " + limit + "detect; echo $? > status)");
    EXPECT_EQ(r.out, "latin1\n") << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "status"), "0\n") << r.err;
}

// Delete CR/LF over pieces: runs of line breaks of every length across the
// tool's 1 MiB pieces give what the rule gives over the whole text (in
// every run of line breaks the first one goes; the load drops control
// bytes; a text of LF alone is saved with LF alone), written here on its
// own.
std::string UnwrapRule(const std::string& text) {
    std::string kept;
    for (unsigned char c : text)
        if (c >= 0x20 || c == '\t' || c == '\n')
            kept += char(c);
    std::string out;
    bool run = false;
    for (char c : kept) {
        if (c == '\n' && !run) {
            run = true;
            continue;
        }
        if (c != '\n')
            run = false;
        out += c;
    }
    return out;
}

TEST_F(CliSafetyTest, UnwrapInPiecesGivesTheRuleOverTheWholeText) {
    constexpr std::size_t MIB = 1 << 20;
    std::mt19937 rng(29);
    for (std::size_t runAt : {MIB - 1, MIB - 3, MIB, MIB + 1}) {
        std::string text;
        while (text.size() < 3 * MIB) {
            text += std::string(1 + rng() % 90, char('a' + rng() % 26));
            text += std::string(1 + rng() % 3, '\n');
            if (rng() % 50 == 0)
                text += '\0';  // dropped on load
        }
        // A run of five line breaks across the first piece's end.
        text.replace(runAt - 2, 5, "\n\n\n\n\n");
        SCOPED_TRACE(runAt);
        WriteFileBytes(m_dir / "mail.txt", text);
        const ProcessResult r = Tool({"unwrap", "mail.txt"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out == UnwrapRule(text)) << r.out.size() << " bytes, the rule gives "
                                               << UnwrapRule(text).size();
        const ProcessResult piped = RunProcessThroughPipe({m_tool, "unwrap"}, m_dir.path(), text, 7777);
        EXPECT_TRUE(piped.out == r.out);
    }
}

// A last data line with blanks after its last group, as some encoders and
// mail programs leave it: GNU uudecode and the editor's UUDECODE give the
// data, and so does the tool.
TEST_F(CliSafetyTest, TrailingBlanksAfterTheLastGroupDecodeAsGnuUudecodeDoes) {
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"one space", "begin 644 ts.out\n#86)C \n`\nend\n"},
        {"blanks and CR LF", "begin 644 ts.out\r\n#86)C \t \r\n`\r\nend\r\n"},
        {"a space line ends it", "begin 644 ts.out\n#86)C \n \nend\n"},
    };
    const bool gnu = RunProcess({"sh", "-c", "command -v uudecode"}, "/").status == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(m_dir / "ts.uu", c.block);
        const ProcessResult r = Tool({"uudecode", "-o", "-", "ts.uu"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "abc");
        EXPECT_EQ(Decode(c.block).bytes, "abc") << "the editor's UUDECODE";
        if (gnu) {
            const ProcessResult peer = RunProcess({"uudecode", "-o", "/dev/stdout", "ts.uu"}, m_dir.path());
            EXPECT_EQ(peer.status, 0) << peer.err;
            EXPECT_EQ(peer.out, r.out) << "GNU uudecode";
        }
    }
    if (!gnu)
        GTEST_SKIP() << "GNU uudecode (sharutils) is not installed: compared with the editor's UUDECODE only";
}

// What the message says is what is missing; each keeps a separator after
// the name it starts with.
TEST_F(CliSafetyTest, MessagesSayWhatIsMissing) {
    const std::string whole = Encode(std::string(200, 'x'), "m.bin");
    const std::size_t endLine = whole.rfind("`\nend\n");
    const struct {
        const char* what;
        std::string text;
        const char* said;
        int status;
    } cases[] = {
        {"cut inside a data line", whole.substr(0, whole.find('\n', whole.find("begin")) + 30),
         "mail.uu: the block ends inside a data line", 2},
        {"no end line", whole.substr(0, endLine + 2), "mail.uu: no \"end\" line after the data", 2},
        {"something else after the data", whole.substr(0, endLine + 2) + "-- \nsig\n",
         "mail.uu: no \"end\" line after the data", 2},
        {"no begin line", "just a mail\n", "mail.uu: no \"begin\" line", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(m_dir / "mail.uu", c.text);
        const ProcessResult r = Tool({"uudecode", "-o", "-", "mail.uu"});
        EXPECT_EQ(r.status, c.status);
        ExpectOneErrorLine(r);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    // The editor's own report of a file too large to open: name, colon, words.
    const int fd = ::open((m_dir / "sparse3g.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);
    ::close(fd);
    const ProcessResult r = Tool({"uuencode", "sparse3g.bin"});
    EXPECT_EQ(r.status, 2);
    ExpectOneErrorLine(r);
    EXPECT_NE(r.err.find("sparse3g.bin: "), std::string::npos) << r.err;
}

// The exit statuses, 1 for "no begin line" among them, are in --help.
TEST_F(CliSafetyTest, HelpTellsTheExitStatuses) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"uudecode", "--help"}}) {
        const ProcessResult r = Tool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("1 uudecode found no \"begin\" line"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2 an error"), std::string::npos) << r.out;
    }
}

}  // namespace
