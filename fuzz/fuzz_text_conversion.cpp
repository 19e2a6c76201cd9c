// The converter over any bytes, between any two encodings: fed in pieces cut
// where the input chooses, it writes the same bytes and the same account as
// fed whole; a legacy text that goes to UTF-8 and back with nothing lost
// reads as the same characters again.
#include <string>
#include <vector>

#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"
#include "fuzz_support.h"

namespace {

// Choose adds the number of these names to ENC_COUNT as a literal 4, so a name added or removed
// here must change that number too.
const char* const kNamed[] = {"ISO-2022-JP", "EUC-JP", "GB18030", "UTF-16"};

TextCharset Choose(FuzzReader& in) {
    // Numbers below ENC_COUNT pick an encoding by its number, the four above pick a name:
    // ENC_COUNT + 2 gives kNamed[2], "GB18030".
    const DWORD k = in.Below(ENC_COUNT + 4);
    if (k < DWORD(ENC_COUNT))
        return TextCharset::Encoding(int(k));
    return TextCharset::Named(kNamed[k - ENC_COUNT]);
}

// The cuts are piece lengths, not offsets into the text; with none, the whole text goes through
// the one Feed after the loop.
std::string Convert(const TextCharset& from, const TextCharset& to, const std::string& text,
                    const std::vector<size_t>& cuts, ConversionAccount* pAccount) {
    CTextConverter c;
    FUZZ_CHECK(c.Open(from, to), "open");
    std::string out;
    size_t at = 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
    for (size_t cut : cuts) {
        // Keeps at within the text, so the subtraction cannot wrap: 5 bytes with cuts 3 and 9 are
        // fed as 3, 2 and a last piece of 0.
        if (cut > text.size() - at)
            cut = text.size() - at;
        c.Feed(p + at, cut, out);
        at += cut;
    }
    c.Feed(p + at, text.size() - at, out);
    // Finish still takes out, so the account and the output are complete only after it.
    c.Finish(out);
    *pAccount = c.Account();
    return out;
}

bool SameAccount(const ConversionAccount& a, const ConversionAccount& b) {
    auto same = [](const std::vector<ConversionLoss>& x, const std::vector<ConversionLoss>& y) {
        // Equal sizes keep y[i] in range below.
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].nLine != y[i].nLine || x[i].nColumn != y[i].nColumn || x[i].ch != y[i].ch)
                return false;
        return true;
    };
    return a.nUnwritable == b.nUnwritable && a.nUndecodable == b.nUndecodable &&
           same(a.unwritable, b.unwritable) && same(a.undecodable, b.undecodable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader in(data, size);
    const TextCharset from = Choose(in), to = Choose(in);
    std::vector<size_t> cuts;
    // At most 7 cuts of 0 to 15 bytes, read before Rest takes all that is left.
    for (DWORD n = in.Below(8); n > 0; --n)
        cuts.push_back(in.Below(16));
    const std::string text = in.Rest();

    ConversionAccount whole, pieces;
    const std::string a = Convert(from, to, text, {}, &whole);
    const std::string b = Convert(from, to, text, cuts, &pieces);
    FUZZ_CHECK(a == b, "pieces write other bytes");
    FUZZ_CHECK(SameAccount(whole, pieces), "pieces give another account");

    if (from.nEncoding >= 0 && from.nEncoding != ENC_UTF8 && whole.Lossless()) {
        const TextCharset utf8 = TextCharset::Encoding(ENC_UTF8);
        ConversionAccount there, back, again;
        const std::string shown = Convert(from, utf8, text, {}, &there);
        const std::string legacy = Convert(utf8, from, shown, {}, &back);
        // Compares the UTF-8 forms, not legacy with text, since different legacy bytes may stand
        // for the same character.
        if (there.Lossless() && back.Lossless())
            FUZZ_CHECK(Convert(from, utf8, legacy, {}, &again) == shown, "the way back changed a character");
    }
    return 0;
}
