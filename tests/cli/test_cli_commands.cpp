// vellora-tool as a user runs it: exit statuses, error lines, where the
// decoded file goes, and that its uuencode output is the editor's own.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/file_title.h"
#include "support/peer_process.h"
#include "tool_fixture.h"
#include "support/uu_test_util.h"

namespace {
class CliTest : public CToolFixture<> {
protected:
    // The tool run in another folder.
    ProcessResult Tool(std::vector<std::string> args, const std::string& cwd, const std::string& input = "") {
        args.insert(args.begin(), m_tool);
        return RunProcess(args, cwd, input);
    }
};

TEST_F(CliTest, UuencodeWritesWhatFromFileWouldInsert) {
    std::mt19937 rng(11);
    const std::string data = RandomBytes(rng, 500);
    WriteFileBytes(m_dir / "report 2024.bin", data);

    const ProcessResult named = Tool({"uuencode", "report 2024.bin"}, m_dir.path());
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "");
    char title[FILE_TITLE_SIZE];
    GetUuencodeFileName((m_dir / "report 2024.bin").c_str(), title);
    EXPECT_STREQ(title, "report 2024.bin");
    EXPECT_EQ(named.out, Encode(data, title));

    const ProcessResult byPath = Tool({"uuencode", m_dir / "report 2024.bin"}, "/");
    EXPECT_EQ(byPath.out, named.out) << "the name has no folders";

    const ProcessResult piped = Tool({"uuencode"}, m_dir.path(), data);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, Encode(data, "unknown"));

    const ProcessResult dash = Tool({"uuencode", "-"}, m_dir.path(), data);
    EXPECT_EQ(dash.out, piped.out);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"uuencode", "--name", "other.dat", "report 2024.bin"},
          std::vector<std::string>{"uuencode", "--name=other.dat", "report 2024.bin"},
          std::vector<std::string>{"uuencode", "report 2024.bin", "--name", "other.dat"}}) {
        const ProcessResult renamed = Tool(args, m_dir.path());
        EXPECT_EQ(renamed.status, 0) << renamed.err;
        EXPECT_EQ(renamed.out, Encode(data, "other.dat"));
    }
}

TEST_F(CliTest, UuencodeOfAnEmptyFileHasNoDataLine) {
    WriteFileBytes(m_dir / "empty", "");
    const ProcessResult r = Tool({"uuencode", "empty"}, m_dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Encode("", "empty"));
    EXPECT_TRUE(r.out.ends_with("\n\nbegin 600 empty\n`\nend\n")) << r.out;
}

TEST_F(CliTest, UudecodeWritesToTheNameWithoutFoldersInTheCurrentFolder) {
    const std::string inner = m_dir / "a";
    ASSERT_EQ(mkdir(inner.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((inner + "/b").c_str(), 0755), 0);
    const std::string cwd = inner + "/b";
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"../../escape.txt", "escape.txt"},
        {"/tmp/absolute.txt", "absolute.txt"},
        {"..\\..\\dos.txt", "dos.txt"},
        {"../../", "unknown"},
    };
    const bool absoluteExisted = FileExists("/tmp/absolute.txt");
    for (const auto& c : cases) {
        const ProcessResult r = Tool({"uudecode"}, cwd, Encode("payload", c.name));
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadFileBytes(cwd + "/" + c.written), "payload") << c.name;
        ASSERT_EQ(ListFolder(cwd), std::vector<std::string>{c.written}) << c.name;
        std::remove((cwd + "/" + c.written).c_str());
    }
    EXPECT_EQ(ListFolder(m_dir.path()), std::vector<std::string>{"a"});
    EXPECT_EQ(ListFolder(inner), std::vector<std::string>{"b"});
    if (!absoluteExisted) {
        EXPECT_FALSE(FileExists("/tmp/absolute.txt"));
    }
}

TEST_F(CliTest, UudecodeOutputOption) {
    std::mt19937 rng(12);
    const std::string data = RandomBytes(rng, 3000);
    WriteFileBytes(m_dir / "in.uu", Encode(data, "ignored.bin"));

    ProcessResult r = Tool({"uudecode", "-o", "out.bin", "in.uu"}, m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "out.bin"), data);
    EXPECT_FALSE(FileExists(m_dir / "ignored.bin"));

    r = Tool({"uudecode", "--output=other.bin", "in.uu"}, m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "other.bin"), data);

    r = Tool({"uudecode", "-o", "-"}, m_dir.path(), ReadFileBytes(m_dir / "in.uu"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, data);

    // An existing file is replaced whole and keeps its permissions.
    WriteFileBytes(m_dir / "kept.bin", "old contents");
    ASSERT_EQ(chmod((m_dir / "kept.bin").c_str(), 0640), 0);
    r = Tool({"uudecode", "-o", "kept.bin", "in.uu"}, m_dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "kept.bin"), data);
    struct stat st {};
    ASSERT_EQ(stat((m_dir / "kept.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"in.uu", "kept.bin", "other.bin", "out.bin"}))
        << "no temporary file is left";
}

TEST_F(CliTest, UudecodeWithoutBeginLineWritesNothingAndExits1) {
    WriteFileBytes(m_dir / "mail.txt", "Subject: hello\n\nno block here\nbegin 600 \n#86)C\n");
    const ProcessResult r = Tool({"uudecode", "mail.txt"}, m_dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    ExpectOneErrorLine(r);
    EXPECT_NE(r.err.find("begin"), std::string::npos) << r.err;
    EXPECT_EQ(ListFolder(m_dir.path()), std::vector<std::string>{"mail.txt"});

    const ProcessResult piped = Tool({"uudecode", "-o", "never.bin"}, m_dir.path(), "nothing");
    EXPECT_EQ(piped.status, 1);
    ExpectOneErrorLine(piped);
    EXPECT_FALSE(FileExists(m_dir / "never.bin"));
}

TEST_F(CliTest, ErrorsGiveOneLineAndStatus2AndWriteNothing) {
    ASSERT_EQ(mkdir((m_dir / "folder").c_str(), 0755), 0);
    WriteFileBytes(m_dir / "in.uu", Encode("data", "x.bin"));
    const struct {
        std::vector<std::string> args;
        const char* named;  // a word the line must hold
    } cases[] = {
        {{}, "command"},
        {{"frobnicate"}, "frobnicate"},
        {{"uuencode", "missing.bin"}, "missing.bin"},
        {{"uuencode", "folder"}, "folder"},
        {{"uuencode", "--bogus", "in.uu"}, "--bogus"},
        {{"uuencode", "--name"}, "--name"},
        {{"uuencode", "in.uu", "in.uu"}, "FILE"},
        {{"uudecode", "missing.uu"}, "missing.uu"},
        {{"uudecode", "-x"}, "-x"},
        {{"uudecode", "in.uu", "-o"}, "-o"},
        {{"uudecode", "-o", "no/such/folder/out.bin", "in.uu"}, "no/such/folder"},
        {{"uudecode", "-o", "folder", "in.uu"}, "folder"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Tool(c.args, m_dir.path());
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
        ExpectOneErrorLine(r);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"folder", "in.uu"})) << shown;
        EXPECT_TRUE(ListFolder(m_dir / "folder").empty()) << shown;
    }
}

TEST_F(CliTest, ANameWithALineBreakIsRefused) {
    const ProcessResult r = Tool({"uuencode", "--name", "a\nb"}, m_dir.path(), "data");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ExpectOneErrorLine(r);
}

TEST_F(CliTest, AFullOutputIsAnErrorNotASuccess) {
    if (!FileExists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The shell is only used to point standard output at the full device.
    const ProcessResult r = RunProcess({"/bin/sh", "-c", "\"$0\" uuencode >/dev/full", m_tool}, m_dir.path(), "x");
    EXPECT_EQ(r.status, 2);
    ExpectOneErrorLine(r);
}

// The superuser may write any file, so as root the tool runs as the
// unprivileged user "nobody", who owns the folder and the read-only file.
ProcessResult ToolWithoutPrivileges(const std::vector<std::string>& argv, const std::string& cwd) {
    if (geteuid() != 0)
        return RunProcess(argv, cwd);
    int fds[2];
    if (pipe(fds) != 0)
        return ProcessResult{};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        ProcessResult r;
        if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0)
            r = RunProcess(argv, cwd);
        else
            r.err = "cannot drop privileges\n";
        const std::string reply = std::to_string(r.status) + "\n" + r.err;
        if (write(fds[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size()))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    std::string reply;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        reply.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    ProcessResult r;
    const std::size_t nl = reply.find('\n');
    if (nl != std::string::npos) {
        r.status = std::stoi(reply.substr(0, nl));
        r.err = reply.substr(nl + 1);
    }
    return r;
}

TEST_F(CliTest, AReadOnlyTargetIsRefused) {
    WriteFileBytes(m_dir / "in.uu", Encode("new", "x"));
    WriteFileBytes(m_dir / "ro.bin", "old");
    ASSERT_EQ(chmod((m_dir / "ro.bin").c_str(), 0444), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(m_dir.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((m_dir / "ro.bin").c_str(), 65534, 65534), 0);
    }
    const ProcessResult r = ToolWithoutPrivileges({m_tool, "uudecode", "-o", "ro.bin", "in.uu"}, m_dir.path());
    EXPECT_EQ(r.status, 2) << r.err;
    ExpectOneErrorLine(r);
    EXPECT_EQ(ReadFileBytes(m_dir / "ro.bin"), "old");
    EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"in.uu", "ro.bin"}));
}

TEST_F(CliTest, UudecodeNeverWritesOverANameTheBlockChoseWithoutForce) {
    WriteFileBytes(m_dir / ".bashrc", "my settings");
    ASSERT_EQ(symlink("/dev/null", (m_dir / "link.bin").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (m_dir / "dangling").c_str()), 0);
    const std::vector<std::string> before = ListFolder(m_dir.path());
    for (const char* name : {".bashrc", "link.bin", "dangling"}) {
        const ProcessResult r = Tool({"uudecode"}, m_dir.path(), Encode("payload", name));
        EXPECT_EQ(r.status, 2) << name << ": " << r.err;
        ExpectOneErrorLine(r);
        EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
        EXPECT_EQ(ListFolder(m_dir.path()), before) << name;
    }
    EXPECT_EQ(ReadFileBytes(m_dir / ".bashrc"), "my settings");
    EXPECT_FALSE(FileExists(m_dir / "nowhere"));

    // ".", ".." and "/" all give "unknown": the second no longer replaces the first.
    ProcessResult r = Tool({"uudecode"}, m_dir.path(), Encode("first", "."));
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"..", "/"}) {
        r = Tool({"uudecode"}, m_dir.path(), Encode("second", name));
        EXPECT_EQ(r.status, 2) << name;
    }
    EXPECT_EQ(ReadFileBytes(m_dir / "unknown"), "first");

    // --force, or a name given with -o, writes over it.
    r = Tool({"uudecode", "--force"}, m_dir.path(), Encode("payload", ".bashrc"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / ".bashrc"), "payload");
    r = Tool({"uudecode", "-o", "unknown"}, m_dir.path(), Encode("third", "x"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(m_dir / "unknown"), "third");
}

TEST_F(CliTest, UudecodeOfACutOffBlockIsAnErrorAndWritesNothing) {
    std::mt19937 rng(13);
    const std::string data = RandomBytes(rng, 2000);
    const std::string whole = Encode(data, "mail.bin");
    const std::size_t endLine = whole.rfind("`\nend\n");
    ASSERT_NE(endLine, std::string::npos);
    WriteFileBytes(m_dir / "old.bin", "old");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut inside a data line", whole.substr(0, whole.size() / 2)},
        {"cut after a whole data line", whole.substr(0, whole.find('\n', whole.size() / 2) + 1)},
        {"no end line after the zero-length line", whole.substr(0, endLine + 2)},
        {"something else instead of end", whole.substr(0, endLine + 2) + "-- \nsig\n"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"uudecode"}, std::vector<std::string>{"uudecode", "-o", "old.bin"},
              std::vector<std::string>{"uudecode", "-o", "-"}}) {
            const ProcessResult r = Tool(args, m_dir.path(), c.text);
            EXPECT_EQ(r.status, 2) << c.what << " " << args.size();
            EXPECT_EQ(r.out, "") << c.what;
            ExpectOneErrorLine(r);
            EXPECT_NE(r.err.find("\"end\""), std::string::npos) << r.err;
            EXPECT_EQ(ListFolder(m_dir.path()), std::vector<std::string>{"old.bin"}) << c.what;
            EXPECT_EQ(ReadFileBytes(m_dir / "old.bin"), "old");
        }
        // From a named file to standard output the input is read twice,
        // the first time to find the end.
        TempDir inputs;
        WriteFileBytes(inputs / "cut.uu", c.text);
        const ProcessResult r = Tool({"uudecode", "-o", "-", inputs / "cut.uu"}, m_dir.path());
        EXPECT_EQ(r.status, 2) << c.what << " from a file";
        EXPECT_EQ(r.out, "") << c.what << " from a file";
        ExpectOneErrorLine(r);
    }
    // The whole block, CR LF line ends and text after the end line included, decodes.
    const std::string mail = WithCrLf(whole) + "-- \r\nsig\r\n";
    const ProcessResult r = Tool({"uudecode", "-o", "-"}, m_dir.path(), mail);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == data);
    TempDir inputs;
    WriteFileBytes(inputs / "mail.txt", mail);
    const ProcessResult fromFile = Tool({"uudecode", "-o", "-", inputs / "mail.txt"}, m_dir.path());
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.out == data);
}

TEST_F(CliTest, UuencodeRefusesAnEmptyOrBlankName) {
    for (const char* name : {"", " ", "  \t "}) {
        const ProcessResult r = Tool({"uuencode", "--name", name}, m_dir.path(), "data");
        EXPECT_EQ(r.status, 2) << "[" << name << "]";
        EXPECT_EQ(r.out, "");
        ExpectOneErrorLine(r);
    }
    const ProcessResult inner = Tool({"uuencode", "--name", " a b "}, m_dir.path(), "data");
    EXPECT_EQ(inner.status, 0) << "blanks inside or around a real name are kept";
    EXPECT_EQ(inner.out, Encode("data", " a b "));
}

TEST_F(CliTest, NamesOnStandardErrorHaveTheirControlCharactersEscaped) {
    const std::string name = "no\x1b[31mfolder\n/out.bin";
    const ProcessResult r = Tool({"uudecode", "-o", name}, m_dir.path(), Encode("x", "x"));
    EXPECT_EQ(r.status, 2);
    ExpectOneErrorLine(r);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no\\x1b[31mfolder\\n/out.bin"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST_F(CliTest, WriteErrorsSayTheirRealCause) {
    WriteFileBytes(m_dir / "in.uu", Encode("new", "x"));
    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    ProcessResult r = Tool({"uudecode", "-o", "pipe", "in.uu"}, m_dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'pipe': no program is reading the pipe"), std::string::npos) << r.err;
    if (FileExists("/dev/full")) {
        r = Tool({"uudecode", "-o", "/dev/full", "in.uu"}, m_dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, HelpGoesToStandardOutput) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 std::vector<std::string>{"uuencode", "--help"},
                                                 std::vector<std::string>{"uudecode", "-h"}}) {
        const ProcessResult r = Tool(args, m_dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("usage"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// Standard input as it arrives: the same input written into a pipe in
// 1-byte, 7-byte and 1 MiB pieces gives every subcommand the output (and
// status) it gives for the input read from a file, and the streaming codecs
// agree with the editor's own encoder and decoder across more than one of
// their blocks.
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

// The same input from a file, then through a pipe in each piece size:
// every run must give the same status, output and errors.
class CliStreamTest : public CliTest {
protected:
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

// A regular file is seen through a mapping a few MiB at a time (4 MiB
// windows, the block cut into pieces of 1 MiB inside them). Across more
// than one window, with the "end" line cut by a window's edge, from a file
// of no bytes and from a block without its "end" line, a named file, a file
// on standard input and a file named for the output give what the input
// through a pipe gives, and a whole block gives back its data.
TEST_F(CliStreamTest, AMappedFileGivesWhatThePipeGivesAcrossItsWindows) {
    constexpr std::size_t WINDOW = 4 * MIB;
    std::mt19937 rng(41);
    const std::string data = RandomBytes(rng, 5 * MIB + 17);
    const std::string block = Encode(data, "big.bin");
    // Mail lines in front, so that "end" starts on the last byte of the
    // second window and runs on into the third.
    const std::size_t endAt = block.rfind("`\nend\n") + 2;
    ASSERT_LT(endAt + 100, 2 * WINDOW);
    std::string mail(2 * WINDOW - 1 - endAt, 'x');
    for (std::size_t at = 71; at < mail.size(); at += 72)
        mail[at] = '\n';
    mail.back() = '\n';
    const std::string whole = mail + block;
    ASSERT_EQ(whole.compare(2 * WINDOW - 1, 4, "end\n"), 0);
    const struct {
        const char* what;
        std::string text;
        int status;
    } cases[] = {
        {"whole", whole, 0},
        {"without its end line", whole.substr(0, 2 * WINDOW - 1), 2},
        {"no bytes", "", 1},
    };
    for (const auto& c : cases) {
        WriteFileBytes(m_dir / "in.uu", c.text);
        const ProcessResult piped =
            RunProcessThroughPipe({m_tool, "uudecode", "-o", "-"}, m_dir.path(), c.text, MIB);
        EXPECT_EQ(piped.status, c.status) << c.what << ": " << piped.err;
        EXPECT_TRUE(piped.out == (c.status == 0 ? data : std::string())) << c.what;
        const ProcessResult onStdin = Tool({"uudecode", "-o", "-"}, m_dir.path(), c.text);
        EXPECT_EQ(onStdin.status, c.status) << c.what;
        EXPECT_EQ(onStdin.err, piped.err) << c.what;
        EXPECT_TRUE(onStdin.out == piped.out) << c.what << " on standard input";
        const ProcessResult named = Tool({"uudecode", "-o", "-", "in.uu"}, m_dir.path());
        EXPECT_EQ(named.status, c.status) << c.what;
        EXPECT_TRUE(named.out == piped.out) << c.what << " named";
        const ProcessResult toFile = Tool({"uudecode", "-o", "out.bin", "in.uu"}, m_dir.path());
        EXPECT_EQ(toFile.status, c.status) << c.what;
        EXPECT_EQ(FileExists(m_dir / "out.bin"), c.status == 0) << c.what;
        if (c.status == 0) {
            EXPECT_TRUE(ReadFileBytes(m_dir / "out.bin") == data) << c.what << " to a file";
        }
        std::remove((m_dir / "out.bin").c_str());
        if (c.status != 0) {
            ExpectOneErrorLine(named);
            ExpectOneErrorLine(toFile);
        }
    }
}

// Standard input a file that was read in part already: the block is found
// from where the file's offset stands (not a page's edge), as it is when
// the input is read, not from the file's first byte.
TEST_F(CliTest, UudecodeFromAFileOnStandardInputStartsWhereItsOffsetStands) {
    std::mt19937 rng(43);
    const std::string data = RandomBytes(rng, 100000);
    const std::string first = Encode("the first block", "first.bin");
    const std::string text = first + "between\n" + Encode(data, "second.bin");
    WriteFileBytes(m_dir / "mail.txt", text);
    const int fd = open((m_dir / "mail.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lseek(fd, off_t(first.size() + 3), SEEK_SET), off_t(first.size() + 3));
    const ProcessResult r = RunProcessOnFd({m_tool, "uudecode", "-o", "out.bin"}, m_dir.path(), fd);
    close(fd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFileBytes(m_dir / "out.bin") == data);
}

// A file that another program cuts shorter while it is decoded: its pages
// past the new end are gone from the mapping. That is an error line and the
// status of an error, never a crash; what was written is the data's start.
TEST_F(CliTest, AFileCutShorterWhileItIsDecodedIsAnErrorNotACrash) {
    std::mt19937 rng(47);
    const std::string data = RandomBytes(rng, 3 << 20);
    WriteFileBytes(m_dir / "in.uu", Encode(data, "x"));
    // The first piece's bytes fill the pipe, which holds the tool in its
    // write while the file is cut; the next piece is read after that.
    const ProcessResult r =
        RunProcessHoldingOutput({m_tool, "uudecode", "-o", "-", "in.uu"}, m_dir.path(),
                                [&] { ASSERT_EQ(truncate((m_dir / "in.uu").c_str(), 0), 0); });
    EXPECT_EQ(r.status, 2) << r.err;
    ExpectOneErrorLine(r);
    EXPECT_NE(r.err.find("cut shorter"), std::string::npos) << r.err;
    EXPECT_LT(r.out.size(), data.size());
    EXPECT_EQ(data.compare(0, r.out.size(), r.out), 0);
}
}  // namespace
