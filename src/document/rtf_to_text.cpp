#include "document/rtf_to_text.h"

#include <cstring>

namespace {
constexpr int GROUP_STACK_SIZE = 1024;
constexpr int WORD_LIMIT = 255;

WORD g_groupStack[GROUP_STACK_SIZE];
int g_groupDepth = 0;

// Destination words, by index; only index 1 ("rtf") lets text through.
constexpr const char* kDestinations[] = {
    "UNKNOWN", "rtf", "fonttbl", "colortbl", "stylesheet", "info", "*", "pict", "object",
};
constexpr WORD DEST_TEXT = 1;

struct ByteWord {
    const char* name;
    BYTE byte;
};
// Control words that stand for one byte, in every destination.
constexpr ByteWord kByteWords[] = {
    {"~", 0x20},      {"par", 0x0A},    {"tab", 0x09},       {"lquote", 0x91},
    {"rquote", 0x92}, {"ldblquote", 0x93}, {"rdblquote", 0x94}, {"bullet", 0x95},
    {"endash", 0x96}, {"emdash", 0x97}, {"_", 0x2D},
};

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
bool IsControlSymbol(BYTE ch) { return ch != 0 && std::strchr("*~|-_:", ch) != nullptr; }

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

DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut) {
    Output out(lpOut);
    if (!lpszRtf)
        return out.Finish();

    State state = State::Text;
    WORD destination = 0;
    char name[WORD_LIMIT + 1] = "";
    int nameLength = 0;
    char parameter[WORD_LIMIT + 1] = "";
    int parameterLength = 0;
    bool negative = false;
    WORD hexDigits = 0;
    WORD hexValue = 0;
    LONG skip = 0;
    g_groupDepth = 0;

    for (const BYTE* p = reinterpret_cast<const BYTE*>(lpszRtf);; ++p) {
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
            for (WORD i = 0; i < sizeof kDestinations / sizeof kDestinations[0]; ++i) {
                if (std::strcmp(name, kDestinations[i]) == 0) {
                    destination = i;
                    break;
                }
            }
            if (std::strcmp(name, "bin") == 0) {
                // The count wraps round in 32 bits, as the digits say.
                std::uint32_t value = 0;
                for (int i = 0; i < parameterLength; ++i)
                    value = value * 10u + std::uint32_t(parameter[i] - '0');
                if (negative)
                    value = 0u - value;
                skip = static_cast<LONG>(value);
                state = State::Skip;
            } else {
                for (const ByteWord& w : kByteWords) {
                    if (std::strcmp(name, w.name) == 0) {
                        out.Put(w.byte);
                        break;
                    }
                }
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
            break;
    }
    return out.Finish();
}
