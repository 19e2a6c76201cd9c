/*
 * Keeps one down flag per virtual key in the shared context; the backend's setters write it and
 * GetKeyState reads it.
 */
#include "framework/window/key_state.h"

#include <cstddef>

#include "framework/base/context.h"

SHORT GetKeyState(int nVirtKey) {
    const auto& down = AfxGetContext().m_keysDown;
    if (nVirtKey < 0 || nVirtKey >= static_cast<int>(down.size()))
        return 0;
    // -32768 is the SHORT with only the high bit set, so a caller may test for a negative result.
    return down[static_cast<std::size_t>(nVirtKey)] ? static_cast<SHORT>(-32768) : 0;
}

void AfxSetKeyState(int nVirtKey, BOOL bDown) {
    auto& down = AfxGetContext().m_keysDown;
    if (nVirtKey >= 0 && nVirtKey < static_cast<int>(down.size()))
        down[static_cast<std::size_t>(nVirtKey)] = bDown != FALSE;
}

void AfxResetKeyState() { AfxGetContext().m_keysDown.fill(false); }
