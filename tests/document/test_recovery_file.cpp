// The recovery file's form: the checksum is the standard CRC-32, a file
// decodes to what was encoded, and no cut or changed byte passes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/recovery_file.h"
#include "framework/text/dbcs.h"

// These tests fix the byte form of a recovery file and how strictly it is read back.
// EncodeRecoveryFile puts a 40-byte header before the path and the text, and RecoveryCrc32 ties
// them together. DecodeRecoveryFile must return the same fields from intact bytes and refuse
// altered ones with a reason.
TEST(RecoveryFile, ChecksumIsTheStandardCrc32) {
    // The check value of CRC-32 (zlib, PNG, Ethernet).
    EXPECT_EQ(RecoveryCrc32("123456789", 9), 0xCBF43926u);
    // Continued over pieces, the same as over the whole.
    EXPECT_EQ(RecoveryCrc32("6789", 4, RecoveryCrc32("12345", 5)), 0xCBF43926u);
    EXPECT_EQ(RecoveryCrc32("", 0), 0u);
}

TEST(RecoveryFile, HeaderLaysOutItsFieldsLittleEndian) {
    const CRecoveredText rec{"/m/a", ENC_KSC, 0x0102030405LL, "xyz"};
    const std::string bytes = EncodeRecoveryFile(rec);
    // The lengths are given because the literals hold NUL bytes, at which a plain C string would
    // end.
    const std::string expected =
        std::string("\x89VELREC\n", 8) + std::string("\1\0\0\0", 4) + std::string("\x28\0\0\0", 4) +
        std::string("\4\0\0\0", 4) + std::string("\4\0\0\0", 4) + std::string("\5\4\3\2\1\0\0\0", 8) +
        std::string("\3\0\0\0", 4);
    ASSERT_EQ(bytes.size(), 40u + 4 + 3);
    EXPECT_EQ(bytes.substr(0, 36), expected);
    // The checksum covers the 36 header bytes before it and the 7 bytes of path and text after it,
    // but not its own four.
    const DWORD crc = RecoveryCrc32((expected + "/m/axyz").data(), 36 + 7);
    EXPECT_EQ(bytes.substr(36, 4), std::string({char(crc), char(crc >> 8), char(crc >> 16), char(crc >> 24)}));
    EXPECT_EQ(bytes.substr(40), "/m/axyz");
}

TEST(RecoveryFile, EveryCutAndEveryChangedByteIsRefused) {
    const CRecoveredText rec{"/home/li/mail.txt", ENC_BIG5, 1797626700, "Dear Li,\n\xa4\x40\tend"};
    const std::string bytes = EncodeRecoveryFile(rec);
    CRecoveredText back;
    std::string why;
    ASSERT_TRUE(DecodeRecoveryFile(bytes, back, why)) << why;
    EXPECT_EQ(back.strPath, rec.strPath);
    EXPECT_EQ(back.nEncoding, rec.nEncoding);
    EXPECT_EQ(back.tWritten, rec.tWritten);
    EXPECT_EQ(back.text, rec.text);

    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(DecodeRecoveryFile(bytes.substr(0, n), back, why)) << n;
        // Below 8 bytes the signature itself is incomplete, and the test leaves the reason open.
        if (n >= 8) {
            EXPECT_EQ(why, "truncated") << n;
        }
    }
    EXPECT_FALSE(DecodeRecoveryFile(bytes + "x", back, why));
    EXPECT_EQ(why, "damaged");
    // The file has 40 + 17 + 15 = 72 bytes, so this makes 576 single-bit changes, including those
    // in the lengths and the checksum.
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = bytes;
            changed[i] = char(changed[i] ^ (1 << bit));
            EXPECT_FALSE(DecodeRecoveryFile(changed, back, why)) << i << "/" << bit;
        }
    }
}

// The journal: a base with soft breaks, then records. Cut anywhere, the
// file gives the text as of its last whole record (a kill in an append);
// a changed byte in a record ends the records there; the base and header
// are checked as a whole file's are.
TEST(RecoveryFile, AJournalCutAnywhereGivesTheTextOfItsLastWholeRecord) {
    const std::string path = "/home/li/mail.txt";
    const std::string base = "Dear Li,\r the mail\nends.";
    std::string body = path + base;
    const std::string header = RecoveryJournalHeader(path, ENC_GB, 1797626700, DWORD(base.size()),
                                                     RecoveryCrc32(body.data(), body.size()));
    std::string file = header + body;
    // The texts after each record, soft breaks taken out.
    std::vector<std::pair<std::size_t, std::string>> states = {{file.size(), "Dear Li, the mail\nends."}};
    AppendRecoveryChange(file, 4, 0, "\xC4\xE3", 2);  // inserted
    states.push_back({file.size(), "Dear\xC4\xE3 Li, the mail\nends."});
    AppendRecoveryChange(file, 10, 1, nullptr, 0);  // a soft break out
    states.push_back({file.size(), "Dear\xC4\xE3 Li, the mail\nends."});
    AppendRecoveryPath(file, "/home/li/other.txt", ENC_BIG5);
    states.push_back({file.size(), "Dear\xC4\xE3 Li, the mail\nends."});
    AppendRecoveryChange(file, 0, 4, "Hi", 2);  // replaced
    states.push_back({file.size(), "Hi\xC4\xE3 Li, the mail\nends."});

    CRecoveredText rec;
    std::string why;
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const bool ok = DecodeRecoveryFile(file.substr(0, n), rec, why);
        if (n < states[0].first) {
            EXPECT_FALSE(ok) << n;
            continue;
        }
        ASSERT_TRUE(ok) << n << ": " << why;
        std::string expected;
        for (const auto& [end, text] : states)
            if (end <= n)
                expected = text;
        EXPECT_EQ(rec.text, expected) << n;
    }
    ASSERT_TRUE(DecodeRecoveryFile(file, rec, why));
    EXPECT_EQ(rec.strPath, "/home/li/other.txt");
    EXPECT_EQ(rec.nEncoding, ENC_BIG5);
    // A changed byte: in the header or the base the file is refused; in a
    // record, the records end before it.
    for (std::size_t i = 0; i < file.size(); ++i) {
        std::string changed = file;
        changed[i] = char(changed[i] ^ 0x10);
        const bool ok = DecodeRecoveryFile(changed, rec, why);
        if (i < states[0].first) {
            EXPECT_FALSE(ok) << i;
            continue;
        }
        ASSERT_TRUE(ok) << i;
        std::string expected;
        for (std::size_t k = 0; k + 1 < states.size(); ++k)
            if (states[k + 1].first <= i)
                expected = states[k + 1].second;
        if (expected.empty())
            expected = states[0].second;
        EXPECT_EQ(rec.text, expected) << i;
    }
}

// The line ends ride in the encoding field's bit 16, in the header and in
// a path record: a file written before the bit existed (the field a plain
// encoding) reads as CR LF, and no other bit is taken.
TEST(RecoveryFile, TheLineEndsOfTheTextsFileComeBackAndOldFilesReadAsCrLf) {
    CRecoveredText rec{"/m/a", ENC_BIG5, 0, "x\ny", LineEnds::CrLf};
    CRecoveredText back;
    std::string why;
    ASSERT_TRUE(DecodeRecoveryFile(EncodeRecoveryFile(rec), back, why)) << why;
    EXPECT_EQ(back.lineEnds, LineEnds::CrLf);
    rec.lineEnds = LineEnds::Lf;
    const std::string lf = EncodeRecoveryFile(rec);
    EXPECT_EQ(lf.substr(16, 4), std::string("\1\0\1\0", 4));
    ASSERT_TRUE(DecodeRecoveryFile(lf, back, why)) << why;
    EXPECT_EQ(back.lineEnds, LineEnds::Lf);
    EXPECT_EQ(back.nEncoding, ENC_BIG5);

    // A journal: the header's line ends, then a path record's.
    const std::string path = "/m/a", base = "x\ny";
    const std::string body = path + base;
    std::string file = RecoveryJournalHeader(path, RecoveryEncodingField(ENC_GB, LineEnds::Lf), 0,
                                             DWORD(base.size()), RecoveryCrc32(body.data(), body.size())) +
                       body;
    ASSERT_TRUE(DecodeRecoveryFile(file, back, why)) << why;
    EXPECT_EQ(back.lineEnds, LineEnds::Lf);
    EXPECT_EQ(back.nEncoding, ENC_GB);
    AppendRecoveryPath(file, path, RecoveryEncodingField(ENC_UTF8, LineEnds::CrLf));
    ASSERT_TRUE(DecodeRecoveryFile(file, back, why)) << why;
    EXPECT_EQ(back.lineEnds, LineEnds::CrLf);
    EXPECT_EQ(back.nEncoding, ENC_UTF8);

    // Any other bit of the field is not ours: the file is refused.
    for (DWORD bit : {0x20000u, 0x80000000u, 0x100u}) {
        const std::string h = RecoveryHeaderFields(path, ENC_GB | bit, 0, DWORD(base.size()));
        std::string bad = h;
        AppendRecoveryCrc(bad, RecoveryCrc32(body.data(), body.size(), RecoveryCrc32(h.data(), h.size())));
        EXPECT_FALSE(DecodeRecoveryFile(bad + body, back, why)) << bit;
    }
}
