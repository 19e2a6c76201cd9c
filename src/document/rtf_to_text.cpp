#include "document/rtf_to_text.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/text/text_decoder.h"

namespace {
constexpr int GROUP_STACK_SIZE = 1024;
constexpr int WORD_LIMIT = 255;

WORD g_groupStack[GROUP_STACK_SIZE];
int g_groupDepth = 0;
// The Unicode skip count of each stacked group, beside its destination.
LONG g_skipCountStack[GROUP_STACK_SIZE];

// Destinations; only DEST_TEXT ("rtf") lets text through. 0 is the unknown one.
enum : WORD {
    DEST_UNKNOWN, DEST_TEXT, DEST_FONTTBL, DEST_COLORTBL, DEST_STYLESHEET,
    DEST_INFO, DEST_STAR, DEST_PICT, DEST_OBJECT,
};

// What a control word does. Destination words set the destination; "bin" skips
// bytes; "u" is a Unicode character and "uc" the count of fallback characters
// after one; the rest stand for one byte, in every destination.
struct KnownWord {
    enum Kind { None, Destination, Bin, Unicode, SkipCount, Byte } kind;
    WORD value;
};

// Chosen by first letter and length: this runs once per control word.
KnownWord LookUpWord(const char* name, int length) {
    auto is = [&](const char* word, int n) {
        return length == n && std::memcmp(name, word, static_cast<std::size_t>(n)) == 0;
    };
    auto dest = [](WORD d) { return KnownWord{KnownWord::Destination, d}; };
    auto byte = [](BYTE b) { return KnownWord{KnownWord::Byte, b}; };
    switch (name[0]) {
    case '*': if (length == 1) return dest(DEST_STAR); break;
    case '~': if (length == 1) return byte(0x20); break;
    case '_': if (length == 1) return byte(0x2D); break;
    case 'b':
        if (is("bin", 3)) return KnownWord{KnownWord::Bin, 0};
        if (is("bullet", 6)) return byte(0x95);
        break;
    case 'c': if (is("colortbl", 8)) return dest(DEST_COLORTBL); break;
    case 'e':
        if (is("endash", 6)) return byte(0x96);
        if (is("emdash", 6)) return byte(0x97);
        break;
    case 'f': if (is("fonttbl", 7)) return dest(DEST_FONTTBL); break;
    case 'i': if (is("info", 4)) return dest(DEST_INFO); break;
    case 'l':
        if (is("lquote", 6)) return byte(0x91);
        if (is("ldblquote", 9)) return byte(0x93);
        break;
    case 'o': if (is("object", 6)) return dest(DEST_OBJECT); break;
    case 'p':
        if (is("par", 3)) return byte(0x0A);
        if (is("pict", 4)) return dest(DEST_PICT);
        break;
    case 'r':
        if (is("rtf", 3)) return dest(DEST_TEXT);
        if (is("rquote", 6)) return byte(0x92);
        if (is("rdblquote", 9)) return byte(0x94);
        break;
    case 's': if (is("stylesheet", 10)) return dest(DEST_STYLESHEET); break;
    case 't': if (is("tab", 3)) return byte(0x09); break;
    case 'u':
        if (is("u", 1)) return KnownWord{KnownWord::Unicode, 0};
        if (is("uc", 2)) return KnownWord{KnownWord::SkipCount, 0};
        break;
    default: break;
    }
    return KnownWord{KnownWord::None, 0};
}

enum class State { Text, Escape, Word, Parameter, Hex, Skip };

bool IsLower(BYTE ch) { return ch >= 'a' && ch <= 'z'; }
bool IsDigit(BYTE ch) { return ch >= '0' && ch <= '9'; }
int HexValue(BYTE ch) {
    if (IsDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}
bool IsControlSymbol(BYTE ch) {
    switch (ch) {
    case '*': case '~': case '|': case '-': case '_': case ':': return true;
    default: return false;
    }
}

// Collects the output: stores when there is an address, always counts.
class Output {
public:
    explicit Output(LPSTR lpOut) : m_lpOut(lpOut) {}
    void Put(BYTE b) {
        if (m_lpOut)
            m_lpOut[m_dwCount] = static_cast<char>(b);
        ++m_dwCount;
    }
    DWORD Finish() {
        if (m_lpOut)
            m_lpOut[m_dwCount] = '\0';
        return m_dwCount + 1;
    }
    // For a conversion in pieces: the next piece's bytes go to lpOut.
    void Retarget(LPSTR lpOut) {
        m_lpOut = lpOut;
        m_dwCount = 0;
    }
    DWORD Count() const { return m_dwCount; }
    void PutRun(const BYTE* p, DWORD n) {
        if (m_lpOut)
            std::memcpy(m_lpOut + m_dwCount, p, n);
        m_dwCount += n;
    }

private:
    LPSTR m_lpOut;
    DWORD m_dwCount = 0;
};

// The decimal value of a parameter's digits, saturated beyond 32 bits.
std::int64_t ParameterValue(const char* digits, int length, bool negative) {
    std::int64_t value = 0;
    for (int i = 0; i < length && value <= 0xFFFFFFFF; ++i)
        value = value * 10 + (digits[i] - '0');
    return negative ? -value : value;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Fallback bytes a high surrogate may hold back until its low half shows
// whether the pair has a form; a larger skip count leaves such pairs apart.
constexpr LONG HELD_LIMIT = 16;

// What \uN and \ucN add to the output. A character with a form in the
// document's encoding (the conversion typed text uses) goes out as those
// bytes and the next skip-count units of fallback are dropped: a character,
// a hex escape, a control word or symbol each count as one, and a brace ends
// the fallback early. A character without a form leaves its fallback to go
// out as if the \u were any unknown word. A high surrogate holds its
// fallback back until the next unit: a low surrogate joins it, anything else
// lets the held bytes out.
class UnicodeRun {
public:
    UnicodeRun(Output& out, int nEncoding) : m_out(out), m_nEncoding(nEncoding) {}

    LONG SkipCount() const { return m_skipCount; }
    // No fallback is being dropped or held: a text byte goes straight out.
    bool Idle() const { return m_fallbackLeft == 0 && !m_bHolding && !m_bAwaitingLow; }
    void SetSkipCount(std::int64_t value) {
        m_skipCount = value < 0 ? 0 : value > 0x7FFFFFFF ? 0x7FFFFFFF : LONG(value);
    }

    // One unit of the text, giving byte b when has is set.
    void Unit(bool has, BYTE b) {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            if (m_bHolding && has)
                m_held[m_heldCount++] = b;
            if (m_bHolding && m_fallbackLeft == 0)
                m_bAwaitingLow = true;
            return;
        }
        LetHeldOut();
        if (has)
            m_out.Put(b);
    }
    // A byte that is no unit of a fallback (CR, the final NUL).
    void Byte(BYTE b) {
        LetHeldOut();
        m_out.Put(b);
    }
    // A brace ends any fallback.
    void GroupEdge() {
        m_fallbackLeft = 0;
        LetHeldOut();
    }
    // \u with the parameter value; in the main text only.
    void Character(std::int64_t value) {
        if (value < -32768 || value > 65535 || m_fallbackLeft > 0) {
            Unit(false, 0);
            return;
        }
        const char32_t c = char32_t(value < 0 ? value + 65536 : value);
        if (m_bAwaitingLow && IsLowSurrogate(c)) {
            const char32_t joined = 0x10000 + ((m_high - 0xD800) << 10) + (c - 0xDC00);
            m_bAwaitingLow = false;
            m_bHolding = false;
            if (!PutForm(joined))
                LetHeldOut(true);
            m_heldCount = 0;
            return;
        }
        LetHeldOut();
        if (IsHighSurrogate(c) && m_skipCount <= HELD_LIMIT) {
            m_high = c;
            m_bHolding = true;
            m_heldCount = 0;
            m_fallbackLeft = m_skipCount;
            m_bAwaitingLow = m_skipCount == 0;
            return;
        }
        PutForm(c);
    }

private:
    // Puts out c's bytes and starts dropping its fallback; false when c has
    // no form in the encoding (NUL has none: it would end the text).
    bool PutForm(char32_t c) {
        const std::string& bytes = c == 0 ? m_none : GetTextDecoder(m_nEncoding).EncodeChar(c);
        if (bytes.empty()) {
            if (m_pUnwritable && c != 0 && m_pUnwritable->size() < UNWRITABLE_KEPT)
                m_pUnwritable->push_back(c);
            return false;
        }
        for (char b : bytes)
            m_out.Put(BYTE(b));
        m_fallbackLeft = m_skipCount;
        return true;
    }
    // Ends a high surrogate's wait: its held fallback goes out (bForce: also
    // when the wait was just ended by a low half without a form).
    void LetHeldOut(bool bForce = false) {
        if (!m_bHolding && !m_bAwaitingLow && !bForce)
            return;
        for (LONG i = 0; i < m_heldCount; ++i)
            m_out.Put(m_held[i]);
        m_heldCount = 0;
        m_bHolding = false;
        m_bAwaitingLow = false;
        m_fallbackLeft = 0;
    }

public:
    std::u32string* m_pUnwritable = nullptr;  // gets the characters without a form

private:
    static constexpr std::size_t UNWRITABLE_KEPT = 1 << 20;
    Output& m_out;
    int m_nEncoding;
    const std::string m_none;
    LONG m_skipCount = 1;
    LONG m_fallbackLeft = 0;
    char32_t m_high = 0;
    bool m_bHolding = false;      // a high surrogate's fallback is being held
    bool m_bAwaitingLow = false;  // ... and is complete: the next unit decides
    LONG m_heldCount = 0;
    BYTE m_held[HELD_LIMIT];
};
}  // namespace

void PushDestination(WORD wDestination) {
    if (g_groupDepth < GROUP_STACK_SIZE)
        g_groupStack[g_groupDepth++] = wDestination;
}

WORD PopDestination() { return g_groupDepth > 0 ? g_groupStack[--g_groupDepth] : 0; }

// The converter between two pieces of its input.
struct CRtfStream::State {
    State(LPSTR lpOut, int nEncoding) : out(lpOut), unicode(out, nEncoding) {}
    Output out;
    UnicodeRun unicode;
    ::State state = ::State::Text;
    WORD destination = 0;
    char name[WORD_LIMIT + 1] = "";
    int nameLength = 0;
    char parameter[WORD_LIMIT + 1] = "";
    int parameterLength = 0;
    bool negative = false;
    WORD hexDigits = 0;
    WORD hexValue = 0;
    LONG skip = 0;
    bool ended = false;  // a NUL has ended the text
};

namespace {
// The end of the run of plain text from p (at most end): the bytes up to
// the next group mark, escape, LF, CR or NUL.
const BYTE* PlainRunEnd(const BYTE* p, const BYTE* end) {
    // Eight bytes at a time: a word holds one of the six when some byte
    // XOR that value is zero.
    constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    auto hasZero = [](std::uint64_t w) { return (w - ONES) & ~w & HIGHS; };
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (hasZero(w ^ ('{' * ONES)) | hasZero(w ^ ('}' * ONES)) | hasZero(w ^ ('\\' * ONES)) |
            hasZero(w ^ ('\n' * ONES)) | hasZero(w ^ ('\r' * ONES)) | hasZero(w))
            break;
        p += 8;
    }
    while (p < end && *p != '{' && *p != '}' && *p != '\\' && *p != '\n' && *p != '\r' && *p != 0)
        ++p;
    return p;
}

// Converts [p, end) from the state st, stopping after a NUL.
void ConvertPiece(CRtfStream::State& st, const BYTE* p, const BYTE* end) {
    UnicodeRun& unicode = st.unicode;
    State& state = st.state;
    WORD& destination = st.destination;
    char* name = st.name;
    int& nameLength = st.nameLength;
    char* parameter = st.parameter;
    int& parameterLength = st.parameterLength;
    bool& negative = st.negative;
    WORD& hexDigits = st.hexDigits;
    WORD& hexValue = st.hexValue;
    LONG& skip = st.skip;

    for (; p != end && !st.ended; ++p) {
        if (state == State::Text && unicode.Idle()) {
            // A run of plain text goes out (or is dropped) at once.
            const BYTE* runEnd = PlainRunEnd(p, end);
            if (destination == DEST_TEXT)
                st.out.PutRun(p, DWORD(runEnd - p));
            p = runEnd;
            if (p == end)
                break;
        }
        const BYTE ch = *p;
        bool wordDone = false;
        bool text = false;

        switch (state) {
        case State::Skip:
            // Counts of 0 and below still skip this one byte.
            if (skip <= 1) {
                skip = 0;
                state = State::Text;
            } else {
                --skip;
            }
            break;
        case State::Escape:
            if (IsControlSymbol(ch) || ch == 0 || IsLower(ch)) {
                name[0] = static_cast<char>(ch);
                name[1] = '\0';
                nameLength = 1;
                parameter[0] = '\0';
                parameterLength = 0;
                negative = false;
                if (IsLower(ch)) {
                    state = State::Word;
                } else {
                    wordDone = true;
                    state = State::Text;
                }
            } else if (ch == '\'') {
                hexDigits = 0;
                hexValue = 0;
                state = State::Hex;
            } else {
                unicode.Unit(destination == DEST_TEXT, ch);
                state = State::Text;
            }
            break;
        case State::Word:
            if (IsLower(ch)) {
                if (nameLength < WORD_LIMIT) {
                    name[nameLength++] = static_cast<char>(ch);
                    name[nameLength] = '\0';
                }
            } else if (ch == '-') {
                negative = true;
                state = State::Parameter;
            } else if (IsDigit(ch)) {
                parameter[0] = static_cast<char>(ch);
                parameter[1] = '\0';
                parameterLength = 1;
                state = State::Parameter;
            } else if (ch == ' ') {
                wordDone = true;
                state = State::Text;
            } else {
                wordDone = true;
                text = true;
            }
            break;
        case State::Parameter:
            if (IsDigit(ch)) {
                if (parameterLength < WORD_LIMIT) {
                    parameter[parameterLength++] = static_cast<char>(ch);
                    parameter[parameterLength] = '\0';
                }
            } else if (ch == ' ') {
                wordDone = true;
                state = State::Text;
            } else {
                wordDone = true;
                text = true;
            }
            break;
        case State::Hex:
            if (int digit = HexValue(ch); digit >= 0) {
                hexValue = static_cast<WORD>(hexValue * 16 + digit);
                if (++hexDigits == 2) {
                    unicode.Unit(destination == DEST_TEXT, static_cast<BYTE>(hexValue & 0xFF));
                    state = State::Text;
                }
            }
            break;
        case State::Text:
            text = true;
            break;
        }

        if (wordDone) {
            const KnownWord word = LookUpWord(name, nameLength);
            if (word.kind == KnownWord::Unicode && parameterLength > 0 &&
                destination == DEST_TEXT) {
                unicode.Character(ParameterValue(parameter, parameterLength, negative));
            } else {
                if (word.kind == KnownWord::Destination) {
                    destination = word.value;
                } else if (word.kind == KnownWord::Bin) {
                    // The count wraps round in 32 bits, as the digits say.
                    std::uint32_t value = 0;
                    for (int i = 0; i < parameterLength; ++i)
                        value = value * 10u + std::uint32_t(parameter[i] - '0');
                    if (negative)
                        value = 0u - value;
                    skip = static_cast<LONG>(value);
                    state = State::Skip;
                } else if (word.kind == KnownWord::SkipCount) {
                    unicode.SetSkipCount(ParameterValue(parameter, parameterLength, negative));
                }
                unicode.Unit(word.kind == KnownWord::Byte, static_cast<BYTE>(word.value));
            }
        }

        if (text) {
            state = State::Text;
            switch (ch) {
            case '}':
                unicode.GroupEdge();
                if (g_groupDepth > 0)
                    unicode.SetSkipCount(g_skipCountStack[g_groupDepth - 1]);
                else
                    unicode.SetSkipCount(1);
                destination = PopDestination();
                break;
            case '{':
                unicode.GroupEdge();
                if (g_groupDepth < GROUP_STACK_SIZE)
                    g_skipCountStack[g_groupDepth] = unicode.SkipCount();
                PushDestination(destination);
                break;
            case '\\': state = State::Escape; break;
            case '\n': break;
            case '\r':
            case '\0':
                if (destination == DEST_TEXT)
                    unicode.Byte(ch);
                break;
            default:
                unicode.Unit(destination == DEST_TEXT, ch);
                break;
            }
        }

        if (ch == 0)
            st.ended = true;
    }
}
}  // namespace

DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut, int nEncoding, std::u32string* pUnwritable) {
    CRtfStream::State st(lpOut, nEncoding);
    st.unicode.m_pUnwritable = pUnwritable;
    if (!lpszRtf)
        return st.out.Finish();
    g_groupDepth = 0;
    // The NUL ends the text, as it ends a conversion in pieces.
    const BYTE* p = reinterpret_cast<const BYTE*>(lpszRtf);
    ConvertPiece(st, p, p + std::strlen(lpszRtf) + 1);
    return st.out.Finish();
}

CRtfStream::CRtfStream(int nEncoding) : m_state(std::make_unique<State>(nullptr, nEncoding)) {
    g_groupDepth = 0;
}

CRtfStream::~CRtfStream() = default;

DWORD CRtfStream::Convert(const BYTE* lpPiece, DWORD n, LPSTR lpOut) {
    m_state->out.Retarget(lpOut);
    ConvertPiece(*m_state, lpPiece, lpPiece + n);
    return m_state->out.Count();
}

void CRtfStream::CollectUnwritable(std::u32string* pUnwritable) { m_state->unicode.m_pUnwritable = pUnwritable; }

DWORD CRtfStream::End(LPSTR lpOut) {
    const BYTE nul = 0;
    return Convert(&nul, 1, lpOut);
}
