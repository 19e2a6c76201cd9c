// The state of the keyboard at the time the current message was generated.
// The backend sets it before it delivers each input message.
#pragma once
#include "framework/base/types.h"

// High bit set (the result is negative) when the key was down.
SHORT GetKeyState(int nVirtKey);

// Backend side.
void AfxSetKeyState(int nVirtKey, BOOL bDown);
// Every key up.
void AfxResetKeyState();
