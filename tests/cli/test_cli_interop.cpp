// Round trips through real peers: what vellora-tool encodes, GNU uudecode
// and Python's binascii decode; what GNU uuencode and binascii encode,
// vellora-tool and UudecodeBuffer decode.
#include <gtest/gtest.h>

#include "support/peer_process.h"
#include "tool_fixture.h"
#include "support/uu_test_util.h"

namespace {
// Python decoder, line by line: everything before the "begin" line is passed
// over, decoding stops at "end".
constexpr char kPyDecode[] = R"(import binascii, sys
lines = open(sys.argv[1], 'rb').read().split(b'\n')
i = 0
while not lines[i].startswith(b'begin '):
    i += 1
out = bytearray()
for line in lines[i + 1:]:
    if line == b'end':
        break
    out += binascii.a2b_uu(line)
open(sys.argv[2], 'wb').write(out)
)";

// Python encoder: a whole file, 45 bytes a line; argv[4] chooses backticks.
constexpr char kPyEncode[] = R"(import binascii, sys
data = open(sys.argv[1], 'rb').read()
tick = sys.argv[4] == '1'
out = b'begin 644 ' + sys.argv[2].encode() + b'\n'
for i in range(0, len(data), 45):
    out += binascii.b2a_uu(data[i:i + 45], backtick=tick)
out += (b'`' if tick else b' ') + b'\nend\n'
open(sys.argv[3], 'wb').write(out)
)";

// The parameter is the payload's size in bytes. SetUp puts the payload into data.bin, and each
// test has one program encode that file, another decode the result, and compares the outcome with
// m_data.
class InteropTest : public CToolFixture<testing::TestWithParam<std::size_t>> {
protected:
    void SetUp() override {
        CToolFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before m_dir is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The seed depends on the size alone, so a failing case repeats with the same bytes: size
        // 45 always uses seed 1045.
        std::mt19937 rng(static_cast<unsigned>(1000 + GetParam()));
        m_data = RandomBytes(rng, GetParam());
        WriteFileBytes(m_dir / "data.bin", m_data);
    }

    // Runs in m_dir, so the tests can pass bare file names. A nonzero status is recorded without
    // stopping the test, since ASSERT_ macros cannot be used in a function that returns a value.
    ProcessResult Run(const std::vector<std::string>& argv) {
        ProcessResult r = RunProcess(argv, m_dir.path());
        EXPECT_EQ(r.status, 0) << argv[0] << ": " << r.err;
        return r;
    }

    // vellora-tool uudecode and UudecodeBuffer on an encoding from a peer.
    void ExpectVelloraDecodes(const std::string& encodedFile, const std::string& name) {
        const Decoded d = Decode(ReadFileBytes(m_dir / encodedFile));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.name, name);
        EXPECT_EQ(d.bytes, m_data);

        // Remove any earlier output, so that the comparison sees only what this run wrote.
        std::remove((m_dir / "out.bin").c_str());
        Run({m_tool, "uudecode", "-o", "out.bin", encodedFile});
        EXPECT_EQ(ReadFileBytes(m_dir / "out.bin"), m_data);

        // Without -o the output name comes from the "begin" line, so name must be the one the peer
        // was given, and not data.bin.
        std::remove((m_dir / name).c_str());
        Run({m_tool, "uudecode", encodedFile});
        EXPECT_EQ(ReadFileBytes(m_dir / name), m_data);
    }

    std::string m_data;
};

TEST_P(InteropTest, GnuUudecodeReadsVelloraTool) {
    const ProcessResult enc = Run({m_tool, "uuencode", "data.bin"});
    WriteFileBytes(m_dir / "data.uu", enc.out);
    Run({"uudecode", "-o", "gnu.bin", "data.uu"});
    EXPECT_EQ(ReadFileBytes(m_dir / "gnu.bin"), m_data);
}

TEST_P(InteropTest, PythonA2bUuReadsVelloraTool) {
    const ProcessResult enc = Run({m_tool, "uuencode", "--name", "py.bin", "data.bin"});
    WriteFileBytes(m_dir / "data.uu", enc.out);
    // After -c, Python counts the following arguments from sys.argv[1]: data.uu is read and py.bin
    // written.
    Run({"python3", "-c", kPyDecode, "data.uu", "py.bin"});
    EXPECT_EQ(ReadFileBytes(m_dir / "py.bin"), m_data);
}

TEST_P(InteropTest, VelloraReadsGnuUuencode) {
    const ProcessResult enc = Run({"uuencode", "data.bin", "from-gnu.bin"});
    WriteFileBytes(m_dir / "gnu.uu", enc.out);
    ExpectVelloraDecodes("gnu.uu", "from-gnu.bin");
}

TEST_P(InteropTest, VelloraReadsPythonB2aUuWithBackticks) {
    Run({"python3", "-c", kPyEncode, "data.bin", "ticks.bin", "ticks.uu", "1"});
    ExpectVelloraDecodes("ticks.uu", "ticks.bin");
}

TEST_P(InteropTest, VelloraReadsPythonB2aUuWithSpaces) {
    // With "0", zero groups become spaces, so data lines can end in blanks and the line before
    // "end" is a single space.
    Run({"python3", "-c", kPyEncode, "data.bin", "spaces.bin", "spaces.uu", "0"});
    ExpectVelloraDecodes("spaces.uu", "spaces.bin");
}

// 44, 45 and 46 lie around the 45-byte line: 46 gives a full line and one of a single byte. 0
// gives no data lines at all.
INSTANTIATE_TEST_SUITE_P(Sizes, InteropTest, testing::Values(0, 1, 44, 45, 46, 1000, 100000),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "bytes" + std::to_string(info.param);
                         });
}  // namespace
