// Keys on the Qt backend: Qt key codes as the virtual keys of key messages,
// the modifier state that GetKeyState reports, and the lock keys' lamps.
#pragma once
#include <Qt>

#include "framework/base/types.h"

// The virtual key of a Qt key; 0 for a key that has none.
UINT VirtualKeyFromQt(int nQtKey);
// Sets Shift, Ctrl and Alt down or up as the modifiers say.
void SetModifierKeyState(Qt::KeyboardModifiers modifiers);

enum class LockKey { Caps, Num, Scroll };
// Whether the lock key's lamp is on, where the platform tells it (the X
// server); false where it does not. The lamps are read once and kept until
// ForgetLockKeys, which the platform calls at the start of every idle turn.
bool IsLockKeyOn(LockKey key);
void ForgetLockKeys();
