// Converting a text from one encoding to another, with an exact account of
// what could not be kept.
//
// An encoding is one of the seven document encodings (by number: its table
// is framework/text/charset_table.h, UTF-8's rule framework/text/utf8_chars.h), or any
// character set iconv knows, by name ("ISO-2022-JP", "EUC-JP", "GB18030",
// "UTF-16", ...), for texts that come from or go to other programs.
//
// - A character the target has no form for is written as the replacement
//   (default "?", or a text the caller gives, itself in UTF-8) and counted.
// - Bytes that are not characters of the source (a unit its table does not
//   decode, a stray UTF-8 byte, a byte iconv refuses) are written as they
//   are, unconverted, and counted byte by byte, so that nothing of the
//   source is lost that was not a character.
// - Line ends are characters like any other: LF and CR LF come out as LF
//   and CR LF.
// - Positions count lines from 1 (an LF ends a line) and columns from 1 in
//   code points of the source (an undecodable byte is one column).
//
// The converter streams: Feed takes the text in chunks of any size and holds
// a character cut at a chunk's end (a lead byte, part of a UTF-8 sequence, a
// code point that may begin a two-code-point unit of the target) for the
// next; Finish ends the text. Memory does not grow with the text.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/types.h"

// One encoding: a document encoding by number, or an iconv character set.
struct TextCharset {
    int nEncoding = -1;   // ENC_LATIN1 .. ENC_UTF8, or -1 for strName
    std::string strName;  // an iconv character set name when nEncoding < 0

    static TextCharset Encoding(int n) { return {n, {}}; }
    static TextCharset Named(std::string_view name) { return {-1, std::string(name)}; }
    // "Big5", "ISO-2022-JP": for messages.
    std::string Describe() const;
};

// One character that was not kept.
struct ConversionLoss {
    unsigned long long nLine = 0;    // from 1
    unsigned long long nColumn = 0;  // from 1, in code points of the source
    char32_t ch = 0;                 // the character (unwritable), or the byte (undecodable)
};

struct ConversionAccount {
    unsigned long long nUnwritable = 0;   // characters with no form in the target
    unsigned long long nUndecodable = 0;  // source bytes that are no character of it
    std::vector<ConversionLoss> unwritable;   // the first nPositions of them
    std::vector<ConversionLoss> undecodable;  // the first nPositions of them
    bool Lossless() const { return nUnwritable == 0 && nUndecodable == 0; }
};

class CTextConverter {
public:
    CTextConverter();
    ~CTextConverter();
    CTextConverter(const CTextConverter&) = delete;
    CTextConverter& operator=(const CTextConverter&) = delete;

    // Ready to convert from `from` to `to`. replacementUtf8 is written for
    // each character the target lacks, converted to the target (a
    // replacement that has no form there is refused); nPositions: how many
    // positions of each kind the account keeps. False, with nothing
    // changed, when iconv knows either name not or the replacement cannot be
    // written in the target.
    bool Open(const TextCharset& from, const TextCharset& to,
              std::string_view replacementUtf8 = "?", size_t nPositions = 20);

    // Converts n more bytes of the source, appending the target's bytes to
    // out. With bCountOnly nothing is appended: only the account grows.
    void Feed(const BYTE* p, size_t n, std::string& out);
    // The end of the source: converts what was held (a lead byte at the very
    // end is a character of its own, as in the document) and appends the
    // target's closing shift sequence, if it has one.
    void Finish(std::string& out);

    // What was not kept so far.
    const ConversionAccount& Account() const { return m_account; }

    // Counting only: Feed and Finish append nothing to out (faster, for a
    // count before anything changes).
    void SetCountOnly(bool bCountOnly) { m_bCountOnly = bCountOnly; }

    // Starts a new text with the same encodings: nothing held, the account
    // empty, the positions at line 1, column 1.
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    ConversionAccount m_account;
    bool m_bCountOnly = false;
};

// A whole text in one call: the converted bytes, and the account in
// *pAccount (may be nullptr). Empty with *pbOk false when Open fails.
std::string ConvertText(const TextCharset& from, const TextCharset& to, std::string_view text,
                        ConversionAccount* pAccount = nullptr, std::string_view replacementUtf8 = "?",
                        size_t nPositions = 20, bool* pbOk = nullptr);

// TRUE when iconv can convert between the named character set and UTF-8.
bool IsKnownCharsetName(std::string_view name);
