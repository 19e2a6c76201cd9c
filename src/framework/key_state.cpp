/*
 * Keeps one down flag for each virtual key code from 0 to 255, shared by the three functions;
 * codes outside that range read as up and are ignored when set.
 */
#include "framework/key_state.h"

#include <array>
#include <cstddef>

namespace {
std::array<bool, 256> g_down{};
}

SHORT GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey >= static_cast<int>(g_down.size()))
        return 0;
    return g_down[static_cast<std::size_t>(nVirtKey)] ? static_cast<SHORT>(-32768) : 0;
}

void AfxSetKeyState(int nVirtKey, BOOL bDown) {
    if (nVirtKey >= 0 && nVirtKey < static_cast<int>(g_down.size()))
        g_down[static_cast<std::size_t>(nVirtKey)] = bDown != FALSE;
}

void AfxResetKeyState() { g_down.fill(false); }
