/*
 * Copies a name byte by byte, replacing control bytes with printable escapes.
 */
#include "framework/files/shown_name.h"

std::string ShownFileName(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(name.size());
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up would without this cast compare below 0x20 and
        // be escaped.
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7f) {
            shown += c;
        } else if (b == '\n') {
            shown += "\\n";
        } else if (b == '\r') {
            shown += "\\r";
        } else if (b == '\t') {
            shown += "\\t";
        } else {
            shown += "\\x";
            shown += kHex[b >> 4];
            shown += kHex[b & 15];
        }
    }
    return shown;
}
