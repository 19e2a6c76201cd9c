// The recovery file's form: the checksum is the standard CRC-32, a file
// decodes to what was encoded, and no cut or changed byte passes.
#include <gtest/gtest.h>

#include <string>

#include "document/recovery_file.h"
#include "framework/dbcs.h"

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
