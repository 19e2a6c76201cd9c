/*
 * Streams text from one encoding to another by way of code points, keeping a tally of what is
 * lost. A chunk goes to the walk for its source kind, which advances the position and hands each
 * character to Put; Put writes UTF-8 at once, may hold a code point back for a table target, or
 * batches code points for iconv. Bytes that decode to nothing go through PutRaw, which first
 * writes out whatever is waiting so that order is kept. Two direct walks, table to UTF-8 and UTF-8
 * to table, bypass Put for ordinary characters. Feed does nothing until Open has succeeded, and
 * Finish must follow the last Feed to release what is held.
 */
#include "framework/text/text_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "framework/base/afx_ids.h"
#include "framework/i18n/string_table.h"
#include "framework/i18n/translation.h"
#include "framework/text/charset_table.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"
#include "framework/text/utf8_chars.h"

namespace {

// iconv_open reports failure as (iconv_t)-1, not as a null pointer, so this value also marks a
// descriptor that was not opened.
const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

// How one side is handled: through a CCharsetTable, by the UTF-8 rule, or through an iconv
// descriptor. Open chooses it from nEncoding, separately for source and target.
enum class Kind { Table, Utf8, Named };

// Code points handed to iconv at a time for a named target.
constexpr size_t kBatch = 4096;

// An ASCII byte, which is itself in every table, copied to w; the place
// (line, column in code points) moves past it.
inline char* PutAscii(BYTE b, char* w, unsigned long long& line, unsigned long long& col) {
    *w++ = char(b);
    // The same rule as Impl::Advance, applied to the local copies of the position that the direct
    // walks keep.
    if (b == '\n') {
        ++line;
        col = 0;
    } else {
        ++col;
    }
    return w;
}

// The byte order is spelled out, so the result matches iconv's "UTF-32LE" on any machine and needs
// no byte order mark: U+4E2D becomes 2D 4E 00 00.
void PutUtf32Le(char32_t c, std::string& s) {
    const char b[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24 & 0xFF)};
    s.append(b, 4);
}

char32_t ReadUtf32Le(const char* p) {
    // Read as unsigned: a plain char may be signed, and a byte such as 0xE9 would then spread its
    // sign over the higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24;
}

// TRUE when the bytes p[0..n) (n < the sequence's length) begin a
// well-formed UTF-8 sequence that more bytes could complete.
bool BeginsUtf8Sequence(const BYTE* p, size_t n) {
    // Needs n >= 1. The lead byte tells the full length; the missing bytes are then filled with
    // the lowest continuation the lead allows (A0 after E0, 90 after F0, otherwise 80) and the
    // result is tested as a whole. E4 B8 is tried as E4 B8 80 and passes; E0 80 is tried as E0 80
    // 80, which is overlong, and fails.
    const BYTE b = p[0];
    const size_t need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (need <= n)
        return false;
    BYTE seq[4] = {b, BYTE(b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80), 0x80, 0x80};
    for (size_t k = 1; k < n; ++k)
        seq[k] = p[k];
    return Utf8SequenceLength(seq, 0, DWORD(need)) == int(need);
}

}  // namespace

std::string TextCharset::Describe() const {
    // The name strings must stand in the string table in the order of the encoding numbers,
    // because the id is computed from the number. Any number outside the range falls through to
    // strName.
    if (nEncoding >= 0 && nEncoding < ENC_COUNT)
        return AfxLoadString(afx::AFX_IDS_ENCODING_NAME + UINT(nEncoding));
    return strName;
}

bool IsKnownCharsetName(std::string_view name) {
    const std::string s(name);
    // Both directions are opened, since iconv may know a set as a source and not as a target. Each
    // descriptor is closed at once; this is a test of the name and nothing more.
    iconv_t a = iconv_open("UTF-8", s.c_str());
    if (a == NO_ICONV)
        return false;
    iconv_close(a);
    iconv_t b = iconv_open(s.c_str(), "UTF-8");
    if (b == NO_ICONV)
        return false;
    iconv_close(b);
    return true;
}

// The state of one conversion, kept between chunks. pOut, pAccount and bCountOnly are set anew by
// each call of Feed and Finish, so the caller may pass a different string each time.
struct CTextConverter::Impl {
    Kind from = Kind::Utf8, to = Kind::Utf8;
    const CCharsetTable* pFrom = nullptr;
    const CCharsetTable* pTo = nullptr;
    iconv_t hFrom = NO_ICONV, hTo = NO_ICONV;
    std::string replacement;     // in the target (table and UTF-8 targets)
    // Kept as code points and sent through iconv at each use, because the bytes of a replacement
    // in a shifting character set depend on the state the output is in.
    std::u32string replacement32;  // for a named target, which may shift
    size_t nPositions = 20;
    ConversionAccount* pAccount = nullptr;
    bool bCountOnly = false;

    // Source bytes of a character cut at a chunk's end.
    std::string held;
    // The position of the character being handed on: line from 1, column
    // from 1 (0 before a line's first character).
    unsigned long long nLine = 1, nColumn = 0;
    // A code point that may begin a two-code-point unit of the target.
    bool bPending = false;
    // Valid while bPending is set. It keeps its own position, since by the time it proves
    // unwritable the walk has moved on to the next character.
    char32_t pending = 0;
    unsigned long long nPendLine = 0, nPendColumn = 0;
    // Code points waiting for a named target, with their positions.
    std::string batch;  // UTF-32LE
    // Runs in step with batch: entry k belongs to the four bytes at batch[4 * k].
    std::vector<std::pair<unsigned long long, unsigned long long>> batchPos;

    std::string* pOut = nullptr;

    // Also runs when Open gives up halfway, for instance with the source descriptor open and the
    // target's name unknown, so each handle is tested by itself.
    ~Impl() {
        if (hFrom != NO_ICONV)
            iconv_close(hFrom);
        if (hTo != NO_ICONV)
            iconv_close(hTo);
    }

    // The walks call this before Put, so that nLine and nColumn are the place of the character
    // being put. For "a\nb", a is at 1:1, the LF moves the place to 2:0, and b is at 2:1.
    void Advance(char32_t c) {
        if (c == '\n') {
            ++nLine;
            nColumn = 0;
        } else {
            ++nColumn;
        }
    }

    void Note(std::vector<ConversionLoss>& list, unsigned long long line, unsigned long long col,
              char32_t c) {
        // The counters in the account go on rising after the list is full, so the totals stay
        // exact while the list stays bounded.
        if (list.size() < nPositions)
            list.push_back({line, col, c});
    }

    void Unwritable(char32_t c, unsigned long long line, unsigned long long col) {
        ++pAccount->nUnwritable;
        Note(pAccount->unwritable, line, col, c);
    }

    void Write(const char* p, size_t n) {
        if (!bCountOnly)
            pOut->append(p, n);
    }

    // One character of the table's target, at its position.
    void EmitTable(char32_t c, unsigned long long line, unsigned long long col) {
        // An empty result means the table has no form for c; the loss is then counted and the
        // replacement written in its place. An empty replacement drops the character but still
        // counts it.
        const std::string_view bytes = pTo->EncodeChar(c);
        if (!bytes.empty()) {
            Write(bytes.data(), bytes.size());
        } else {
            Unwritable(c, line, col);
            Write(replacement.data(), replacement.size());
        }
    }

    // Writes a held code point by itself, once it is known that no partner follows: before a raw
    // byte and at the end of the text.
    void FlushPending() {
        if (bPending) {
            bPending = false;
            EmitTable(pending, nPendLine, nPendColumn);
        }
    }

    // A decoded character of the source; the position is already advanced
    // over it.
    void Put(char32_t c) {
        switch (to) {
        case Kind::Utf8:
            // Nothing can be unwritable in UTF-8, so a count has nothing to do here.
            if (!bCountOnly) {
                char buf[4];
                pOut->append(buf, size_t(PutUtf8(c, buf) - buf));
            }
            return;
        case Kind::Table:
            // With A pending and B arriving, a unit for the pair A B is written as one and both
            // are done. Without one, A goes out alone at its own position, and B is then looked at
            // afresh, since it may itself begin a pair.
            if (bPending) {
                bPending = false;
                const std::string_view unit = pTo->EncodeSequence(pending, c);
                if (!unit.empty()) {
                    Write(unit.data(), unit.size());
                    return;
                }
                EmitTable(pending, nPendLine, nPendColumn);
            }
            // Nothing is written yet: whether c stands alone is known when the next character, a
            // raw byte or Finish arrives.
            if (pTo->StartsSequence(c)) {
                bPending = true;
                pending = c;
                nPendLine = nLine;
                nPendColumn = nColumn;
                return;
            }
            EmitTable(c, nLine, nColumn);
            return;
        case Kind::Named:
            PutUtf32Le(c, batch);
            batchPos.emplace_back(nLine, nColumn);
            // Bounds the batch within a large chunk. CTextConverter::Feed flushes the remainder,
            // so no batch outlives the call that filled it.
            if (batchPos.size() >= kBatch)
                FlushBatch();
            return;
        }
    }

    // A source byte that is no character: written as it is, counted.
    void PutRaw(BYTE b) {
        // A raw LF byte is counted as one column, not as a line end, because it was not decoded as
        // a character.
        Advance(b == '\n' ? ' ' : b);
        ++pAccount->nUndecodable;
        Note(pAccount->undecodable, nLine, nColumn, b);
        // What came earlier in the source must be written first, or the raw byte would overtake
        // it. Each of the two calls does nothing when its buffer is empty.
        FlushPending();
        FlushBatch();
        const char c = char(b);
        Write(&c, 1);
    }

    // Runs iconv over all of in, appending to the output; returns the bytes
    // of in left where it stopped on a character it refuses.
    size_t RunTarget(const char* in, size_t n) {
        // iconv takes a pointer to non-const input but does not write through it.
        char* pIn = const_cast<char*>(in);
        size_t inLeft = n;
        char buf[16384];
        for (;;) {
            char* pOutBuf = buf;
            size_t outLeft = sizeof buf;
            // A null input asks iconv for the sequence that returns the output to its initial
            // shift state; Finish uses this.
            const size_t r = iconv(hTo, in ? &pIn : nullptr, in ? &inLeft : nullptr, &pOutBuf, &outLeft);
            // errno is saved at once, since the append in Write may change it.
            const int err = errno;
            Write(buf, sizeof buf - outLeft);
            if (r != size_t(-1))
                return 0;
            // E2BIG means merely that buf is full: its content has been written, and the loop goes
            // on from where pIn stopped. Any other error ends the run at the refused character.
            if (err != E2BIG)
                return inLeft;
        }
    }

    void FlushBatch() {
        if (to != Kind::Named || batch.empty())
            return;
        size_t done = 0;
        while (done < batch.size()) {
            // Each pass converts up to the next refused code point, deals with that one, and
            // resumes just behind it.
            const size_t left = RunTarget(batch.data() + done, batch.size() - done);
            if (left == 0)
                break;
            // left counts back from the end of the batch, so the index holds whatever done was.
            // With 10 code points (40 bytes) and 28 bytes left, k is (40 - 28) / 4 = 3, and the
            // next pass starts at byte 16.
            const size_t k = (batch.size() - left) / 4;  // the refused code point
            Unwritable(ReadUtf32Le(batch.data() + k * 4), batchPos[k].first, batchPos[k].second);
            if (!replacement32.empty()) {
                std::string r;
                for (char32_t c : replacement32)
                    PutUtf32Le(c, r);
                // Through the same descriptor as the text, so that its shift state stays true to
                // what has been written.
                RunTarget(r.data(), r.size());
            }
            done = (k + 1) * 4;
        }
        batch.clear();
        batchPos.clear();
    }

    // Legacy to UTF-8, the common case, written straight into the output:
    // at most three bytes of UTF-8 come of each source byte (a pair of two
    // half-width katakana gives six).
    size_t FeedTableToUtf8(const BYTE* p, size_t n, size_t i, bool bEnd) {
        const CCharsetTable& t = *pFrom;
        const size_t base = pOut->size();
        // The output is stretched to the worst case for the rest of the chunk, so that w can be
        // written without a check for each character, and is cut back to w at the end. A pair that
        // gives one code point needs at most 4 of its 6 bytes.
        pOut->resize(base + 3 * (n - i) + 8);
        char* w = pOut->data() + base;
        // Local copies for speed. They must go back to nLine and nColumn before PutUnit is called,
        // and be read again after it.
        unsigned long long line = nLine, col = nColumn;
        while (i < n) {
            const BYTE b = p[i];
            if (b < 0x80) {
                w = PutAscii(b, w, line, col);
                ++i;
                continue;
            }
            if (i + 1 < n) {
                const char32_t c = t.PairCodePoint(b, p[i + 1]);
                if (c != CCharsetTable::NO_CODE_POINT) {
                    w = PutUtf8(c, w);
                    // One code point is one column, though it took two source bytes.
                    ++col;
                    i += 2;
                    continue;
                }
            } else if (!bEnd && t.IsLead(b)) {
                break;  // held by the caller
            }
            // Anything else through the general walk.
            const int len = t.UnitLength(p, i, n);
            // What gets past this test is a unit that decodes to nothing or to several code
            // points, which PutUnit handles.
            if (len == 1 && t.SingleCodePoint(b) != CCharsetTable::NO_CODE_POINT) {
                w = PutUtf8(t.SingleCodePoint(b), w);
                ++col;
                ++i;
                continue;
            }
            // PutUnit appends to pOut, so the spare room must be cut off first; otherwise its
            // bytes would land behind the unused tail. Afterwards the room is made again for the
            // bytes still to come, and w is taken anew because the string may have moved.
            pOut->resize(size_t(w - pOut->data()));
            nLine = line;
            nColumn = col;
            PutUnit(p + i, len);
            line = nLine;
            col = nColumn;
            i += size_t(len);
            const size_t used = pOut->size();
            pOut->resize(used + 3 * (n - i) + 8);
            w = pOut->data() + used;
        }
        pOut->resize(size_t(w - pOut->data()));
        nLine = line;
        nColumn = col;
        return i;
    }

    void FeedTable(const BYTE* p, size_t n, bool bEnd) {
        size_t i = 0;
        // The test of n protects the read of p[0]; with no new byte the lead stays held.
        if (!held.empty() && n > 0) {
            // A lead byte from the chunk before: pair it with the first byte.
            const BYTE two[2] = {BYTE(held[0]), p[0]};
            held.clear();
            const int len = pFrom->UnitLength(two, 0, 2);
            PutUnit(two, len);
            // With a unit of 2 the first byte of this chunk is used up and i is 1. With a unit of
            // 1 the held byte stood alone, i is 0, and p[0] is read again as the start of its own
            // unit.
            i = size_t(len) - 1;
        }
        const CCharsetTable& t = *pFrom;
        if (to == Kind::Utf8 && !bCountOnly) {
            i = FeedTableToUtf8(p, n, i, bEnd);
            // The direct walk stops short in one case, a lead byte as the last byte of a chunk;
            // otherwise i equals n.
            if (i + 1 == n)
                held.assign(1, char(p[i]));
            return;
        }
        // The general walk, for targets other than UTF-8 and for counting.
        while (i < n) {
            const BYTE b = p[i];
            if (b < 0x80) {  // ASCII is itself in every table
                Advance(b);
                Put(b);
                ++i;
                continue;
            }
            if (i + 1 == n && !bEnd && t.IsLead(b)) {
                held.assign(1, char(b));
                return;
            }
            const int len = t.UnitLength(p, i, n);
            PutUnit(p + i, len);
            i += size_t(len);
        }
    }

    void PutUnit(const BYTE* unit, int len) {
        // An empty result marks a unit the table does not decode. Its bytes are noted one by one,
        // so a bad two-byte unit adds 2 to nUndecodable and two columns.
        const std::u32string_view cps = pFrom->DecodeUnit(unit, len);
        if (cps.empty()) {
            for (int k = 0; k < len; ++k)
                PutRaw(unit[k]);
            return;
        }
        for (char32_t c : cps) {
            Advance(c);
            Put(c);
        }
    }

    // UTF-8 to a legacy table, written straight into the output: no
    // character gives more bytes than its UTF-8 had; a replacement, a
    // two-code-point unit and a stray byte go through the general walk.
    // Gives where it stopped: n, or the start of a sequence cut at the end.
    size_t FeedUtf8ToTable(const BYTE* p, size_t n, size_t i, bool bEnd) {
        const CCharsetTable& t = *pTo;
        size_t used = pOut->size();
        // Room for one output byte per remaining source byte is enough here: a table character
        // takes one or two bytes, and a character beyond ASCII has at least two in UTF-8.
        pOut->resize(used + (n - i) + 8);
        char* w = pOut->data() + used;
        unsigned long long line = nLine, col = nColumn;
        while (i < n) {
            const BYTE b = p[i];
            // While a code point is pending even ASCII takes the slow way, because Put must settle
            // the pending one before anything else is written.
            if (!bPending) {
                if (b < 0x80) {
                    w = PutAscii(b, w, line, col);
                    ++i;
                    continue;
                }
                const int len = Utf8SequenceLength(p, DWORD(i), DWORD(n));
                if (len > 0) {
                    const char32_t c = Utf8CodePoint(p + i, len);
                    // A character that may begin a pair is treated as if it had no form, which
                    // sends it to Put, where it can be held.
                    const std::string_view bytes = t.StartsSequence(c) ? std::string_view() : t.EncodeChar(c);
                    if (!bytes.empty()) {
                        *w++ = bytes[0];
                        if (bytes.size() > 1)
                            *w++ = bytes[1];
                        ++col;
                        i += size_t(len);
                        continue;
                    }
                }
            }
            // One character through the general walk.
            pOut->resize(size_t(w - pOut->data()));
            // The same exchange as in FeedTableToUtf8: output trimmed and position stored before
            // Put or PutRaw, both taken up again below.
            nLine = line;
            nColumn = col;
            const int len = b < 0x80 ? 1 : Utf8SequenceLength(p, DWORD(i), DWORD(n));
            if (len > 0) {
                const char32_t c = len == 1 ? b : Utf8CodePoint(p + i, len);
                Advance(c);
                Put(c);
                i += size_t(len);
            } else if (!bEnd && n - i < 4 && BeginsUtf8Sequence(p + i, n - i)) {
                // The output was trimmed and the position stored above, so nothing is left to tidy
                // on this way out.
                return i;  // held by the caller
            } else {
                PutRaw(b);
                ++i;
            }
            line = nLine;
            col = nColumn;
            used = pOut->size();
            pOut->resize(used + (n - i) + 8);
            w = pOut->data() + used;
        }
        pOut->resize(size_t(w - pOut->data()));
        nLine = line;
        nColumn = col;
        return i;
    }

    void FeedUtf8(const BYTE* p, size_t n, bool bEnd) {
        size_t i = 0;
        if (!held.empty()) {
            // The rest of a sequence cut at the chunk before.
            std::string joined = held;
            const size_t nHeld = held.size();
            held.clear();
            // No sequence is longer than 4 bytes, so more than that need not be joined to decide
            // about the held ones.
            const size_t take = std::min(n, 4 - nHeld);
            joined.append(reinterpret_cast<const char*>(p), take);
            const BYTE* j = reinterpret_cast<const BYTE*>(joined.data());
            if (!bEnd && BeginsUtf8Sequence(j, joined.size())) {
                held = joined;  // still cut short
                return;
            }
            const int len = Utf8SequenceLength(j, 0, DWORD(joined.size()));
            if (len > 0) {
                const char32_t c = Utf8CodePoint(j, len);
                Advance(c);
                Put(c);
                // The part of the sequence that came from this chunk. With E4 B8 held and AD
                // arriving, len is 3 and i becomes 1.
                i = size_t(len) - nHeld;
            } else {
                // The first byte held is a character of its own; the others
                // are read again in front of this chunk.
                PutRaw(j[0]);
                // The bytes after the first go back to held and the chunk is read from its start
                // again. held is one byte shorter each time, so the recursion ends after at most
                // three steps.
                held = joined.substr(1, nHeld - 1);
                return FeedUtf8(p, n, bEnd);
            }
        }
        if (to == Kind::Table && !bCountOnly) {
            i = FeedUtf8ToTable(p, n, i, bEnd);
            if (i < n)
                held.assign(reinterpret_cast<const char*>(p + i), n - i);
            return;
        }
        // The general walk, for targets other than a table and for counting.
        while (i < n) {
            const BYTE b = p[i];
            if (b < 0x80) {
                Advance(b);
                Put(b);
                ++i;
                continue;
            }
            const int len = Utf8SequenceLength(p, DWORD(i), DWORD(n));
            if (len > 0) {
                const char32_t c = Utf8CodePoint(p + i, len);
                Advance(c);
                Put(c);
                i += size_t(len);
                continue;
            }
            if (!bEnd && n - i < 4 && BeginsUtf8Sequence(p + i, n - i)) {
                held.assign(reinterpret_cast<const char*>(p + i), n - i);
                return;
            }
            PutRaw(b);
            ++i;
        }
    }

    void FeedNamed(const BYTE* p, size_t n, bool bEnd) {
        // iconv must see a cut character whole, so the held bytes are put in front of the new
        // ones.
        std::string work = held;
        held.clear();
        work.append(reinterpret_cast<const char*>(p), n);
        char* pIn = work.data();
        size_t inLeft = work.size();
        char buf[16384];
        while (inLeft > 0) {
            char* pOutBuf = buf;
            size_t outLeft = sizeof buf;
            const size_t r = iconv(hFrom, &pIn, &inLeft, &pOutBuf, &outLeft);
            const int err = errno;
            // iconv may both deliver characters and report an error in one call. They are handed
            // on before the error is looked at, so that a raw byte comes after the characters that
            // preceded it.
            for (const char* q = buf; q + 4 <= pOutBuf; q += 4) {
                const char32_t c = ReadUtf32Le(q);
                Advance(c);
                Put(c);
            }
            if (r != size_t(-1))
                break;
            if (err == E2BIG)
                continue;
            if (err == EINVAL && !bEnd) {
                // EINVAL means that the input ends within a character. At the end of the text no
                // more can come, and its bytes go out raw instead.
                held.assign(pIn, inLeft);
                return;
            }
            // iconv leaves pIn at the start of the sequence it refused. One byte is given up and
            // decoding is tried again from the next.
            PutRaw(BYTE(*pIn));  // no character of the source
            ++pIn;
            --inLeft;
        }
        if (bEnd) {
            char* pOutBuf = buf;
            size_t outLeft = sizeof buf;
            iconv(hFrom, nullptr, nullptr, &pOutBuf, &outLeft);
            iconv(hFrom, nullptr, nullptr, nullptr, nullptr);
        }
    }

    void Feed(const BYTE* p, size_t n, bool bEnd) {
        switch (from) {
        case Kind::Table: FeedTable(p, n, bEnd); break;
        case Kind::Utf8: FeedUtf8(p, n, bEnd); break;
        case Kind::Named: FeedNamed(p, n, bEnd); break;
        }
    }
};

// Defined here, where Impl is complete, as the unique_ptr member requires.
CTextConverter::CTextConverter() = default;
CTextConverter::~CTextConverter() = default;

bool CTextConverter::Open(const TextCharset& from, const TextCharset& to,
                          std::string_view replacementUtf8, size_t nPositions) {
    // Everything is built in a local object and moved into place at the end, so a failure leaves
    // an earlier conversion usable.
    auto impl = std::make_unique<Impl>();
    auto side = [](const TextCharset& cs, Kind& kind, const CCharsetTable*& table, iconv_t& h,
                   bool bSource) {
        if (cs.nEncoding == ENC_UTF8) {
            kind = Kind::Utf8;
        } else if (cs.nEncoding >= 0 && cs.nEncoding < ENC_COUNT) {
            kind = Kind::Table;
            table = &GetCharsetTable(cs.nEncoding);
        } else {
            kind = Kind::Named;
            // Code points in UTF-32LE are the meeting point: a named source is decoded to them,
            // and a named target is encoded from them.
            h = bSource ? iconv_open("UTF-32LE", cs.strName.c_str())
                        : iconv_open(cs.strName.c_str(), "UTF-32LE");
            if (h == NO_ICONV)
                return false;
        }
        return true;
    };
    if (!side(from, impl->from, impl->pFrom, impl->hFrom, true) ||
        !side(to, impl->to, impl->pTo, impl->hTo, false))
        return false;
    impl->nPositions = nPositions;

    // The replacement in the target: it must have a form there itself.
    const std::u32string repl = CodePointsFromUtf8(replacementUtf8);
    // CodePointsFromUtf8 marks malformed input with U+FFFD. The second test lets a caller use
    // U+FFFD itself, written as EF BF BD.
    if (repl.find(REPLACEMENT_CHAR) != std::u32string::npos &&
        replacementUtf8.find("\xEF\xBF\xBD") == std::string_view::npos)
        return false;  // not UTF-8
    switch (impl->to) {
    case Kind::Utf8: impl->replacement = std::string(replacementUtf8); break;
    case Kind::Table:
        for (char32_t c : repl) {
            // Each code point of the replacement needs a form of its own; two-code-point units are
            // not tried here.
            const std::string_view bytes = impl->pTo->EncodeChar(c);
            if (bytes.empty())
                return false;
            impl->replacement += bytes;
        }
        break;
    case Kind::Named: {
        std::string r;
        for (char32_t c : repl)
            PutUtf32Le(c, r);
        std::string scratch;
        // A trial run into a string that is thrown away, to learn whether iconv accepts the whole
        // replacement. The descriptor is then reset, so that no shift state of the trial carries
        // over into the text.
        impl->pOut = &scratch;
        impl->pAccount = &m_account;
        if (impl->RunTarget(r.data(), r.size()) != 0)
            return false;
        iconv(impl->hTo, nullptr, nullptr, nullptr, nullptr);
        impl->replacement32 = repl;
        break;
    }
    }
    m_pImpl = std::move(impl);
    Reset();
    return true;
}

void CTextConverter::Reset() {
    m_account = ConversionAccount{};
    if (!m_pImpl)
        return;
    // pending and its position need no clearing, as bPending guards them.
    Impl& m = *m_pImpl;
    m.held.clear();
    m.nLine = 1;
    m.nColumn = 0;
    m.bPending = false;
    m.batch.clear();
    m.batchPos.clear();
    // The descriptors remember the shift state of the previous text, which would otherwise colour
    // the start of the next.
    if (m.hFrom != NO_ICONV)
        iconv(m.hFrom, nullptr, nullptr, nullptr, nullptr);
    if (m.hTo != NO_ICONV)
        iconv(m.hTo, nullptr, nullptr, nullptr, nullptr);
}

void CTextConverter::Feed(const BYTE* p, size_t n, std::string& out) {
    if (!m_pImpl || n == 0)
        return;
    Impl& m = *m_pImpl;
    m.pOut = &out;
    m.pAccount = &m_account;
    m.bCountOnly = m_bCountOnly;
    if (!m_bCountOnly && m.to != Kind::Named)
        out.reserve(out.size() + n + n / 2 + 16);
    m.Feed(p, n, false);
    // Leaves nothing in the batch between calls; a held source byte or a pending code point may
    // still wait.
    m.FlushBatch();
}

void CTextConverter::Finish(std::string& out) {
    if (!m_pImpl)
        return;
    Impl& m = *m_pImpl;
    m.pOut = &out;
    m.pAccount = &m_account;
    m.bCountOnly = m_bCountOnly;
    if (!m.held.empty()) {
        // Copied and cleared first, because the walks join held to the bytes they are given and
        // would read the same bytes twice.
        const std::string rest = m.held;
        m.held.clear();
        m.Feed(reinterpret_cast<const BYTE*>(rest.data()), rest.size(), true);
    }
    // The order matters: the held bytes may still yield a pending code point or fill the batch,
    // and the closing shift sequence must come after both. The account and position stay as they
    // are until Reset.
    m.FlushPending();
    m.FlushBatch();
    if (m.to == Kind::Named)
        m.RunTarget(nullptr, 0);  // the closing shift sequence
}

std::string ConvertText(const TextCharset& from, const TextCharset& to, std::string_view text,
                        ConversionAccount* pAccount, std::string_view replacementUtf8,
                        size_t nPositions, bool* pbOk) {
    CTextConverter converter;
    std::string out;
    const bool bOk = converter.Open(from, to, replacementUtf8, nPositions);
    if (pbOk)
        *pbOk = bOk;
    if (bOk) {
        // Empty text makes Feed return at once, while Finish still runs.
        converter.Feed(reinterpret_cast<const BYTE*>(text.data()), text.size(), out);
        converter.Finish(out);
    }
    if (pAccount)
        *pAccount = bOk ? converter.Account() : ConversionAccount{};
    return out;
}
