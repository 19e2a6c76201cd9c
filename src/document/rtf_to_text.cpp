#include "document/rtf_to_text.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr int GROUP_STACK_SIZE = 1024;
constexpr int WORD_LIMIT = RTF_WORD_LIMIT;

WORD g_groupStack[GROUP_STACK_SIZE];
int g_groupDepth = 0;

// Destinations; only DEST_TEXT ("rtf") lets text through. 0 is the unknown one.
enum : WORD {
    DEST_UNKNOWN, DEST_TEXT, DEST_FONTTBL, DEST_COLORTBL, DEST_STYLESHEET,
    DEST_INFO, DEST_STAR, DEST_PICT, DEST_OBJECT,
};

// What a control word does. Destination words set the destination; "bin" skips
// bytes; the rest stand for one byte, in every destination.
struct KnownWord {
    enum Kind { None, Destination, Bin, Byte } kind;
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
    default: break;
    }
    return KnownWord{KnownWord::None, 0};
}

using State = RtfScanState::Step;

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

// The bytes that end a run of plain text: the group marks, the escape,
// the LF that is dropped, and the NUL that ends the input.
bool IsTextSpecial(BYTE ch) {
    return ch == '{' || ch == '}' || ch == '\\' || ch == '\n' || ch == 0;
}

// The end of the run of plain text from p (at most end).
const BYTE* PlainRunEnd(const BYTE* p, const BYTE* end) {
    // Eight bytes at a time, one test for all five special bytes: a word
    // holds one when some byte XOR that value is zero.
    constexpr std::uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    auto hasZero = [](std::uint64_t w) { return (w - ONES) & ~w & HIGHS; };
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (hasZero(w ^ ('{' * ONES)) | hasZero(w ^ ('}' * ONES)) | hasZero(w ^ ('\\' * ONES)) |
            hasZero(w ^ ('\n' * ONES)) | hasZero(w))
            break;
        p += 8;
    }
    while (p < end && !IsTextSpecial(*p))
        ++p;
    return p;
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
    void PutRun(const BYTE* p, DWORD n) {
        if (m_lpOut)
            std::memcpy(m_lpOut + m_dwCount, p, n);
        m_dwCount += n;
    }
    DWORD Count() const { return m_dwCount; }

private:
    LPSTR m_lpOut;
    DWORD m_dwCount = 0;
};
}  // namespace

void PushDestination(WORD wDestination) {
    if (g_groupDepth < GROUP_STACK_SIZE)
        g_groupStack[g_groupDepth++] = wDestination;
}

WORD PopDestination() { return g_groupDepth > 0 ? g_groupStack[--g_groupDepth] : 0; }

void RtfScanBegin(RtfScanState& st) {
    st = RtfScanState{};
    g_groupDepth = 0;
}

DWORD RtfScanPiece(RtfScanState& st, const BYTE* lpPiece, DWORD n, LPSTR lpOut) {
    Output out(lpOut);
    State& state = st.step;
    WORD& destination = st.destination;
    char* name = st.name;
    int& nameLength = st.nameLength;
    char* parameter = st.parameter;
    int& parameterLength = st.parameterLength;
    bool& negative = st.negative;
    WORD& hexDigits = st.hexDigits;
    WORD& hexValue = st.hexValue;
    LONG& skip = st.skip;

    const BYTE* const end = lpPiece + n;
    for (const BYTE* p = lpPiece; p != end && !st.ended; ++p) {
        if (state == State::Text) {
            // A run of plain text goes through (or is dropped) at once.
            const BYTE* runEnd = PlainRunEnd(p, end);
            if (destination == DEST_TEXT)
                out.PutRun(p, DWORD(runEnd - p));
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
                if (destination == DEST_TEXT)
                    out.Put(ch);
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
                    if (destination == DEST_TEXT)
                        out.Put(static_cast<BYTE>(hexValue & 0xFF));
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
            } else if (word.kind == KnownWord::Byte) {
                out.Put(static_cast<BYTE>(word.value));
            }
        }

        if (text) {
            state = State::Text;
            switch (ch) {
            case '}': destination = PopDestination(); break;
            case '{': PushDestination(destination); break;
            case '\\': state = State::Escape; break;
            case '\n': break;
            default:
                if (destination == DEST_TEXT)
                    out.Put(ch);
                break;
            }
        }

        if (ch == 0)
            st.ended = true;
    }
    return out.Count();
}

DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut) {
    DWORD count = 0;
    if (lpszRtf) {
        RtfScanState st;
        RtfScanBegin(st);
        // The NUL is part of the input: it ends the text as it ends a piece.
        count = RtfScanPiece(st, reinterpret_cast<const BYTE*>(lpszRtf),
                             DWORD(std::strlen(lpszRtf) + 1), lpOut);
    }
    if (lpOut)
        lpOut[count] = '\0';
    return count + 1;
}
