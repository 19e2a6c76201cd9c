// Rich Text to plain text: a single-pass scanner that keeps the main text,
// turns a few control words into bytes, decodes hexadecimal escapes and drops
// formatting and non-text groups.
#pragma once
#include "framework/types.h"

// Converts the NUL-terminated Rich Text lpszRtf. With lpOut null it only
// counts; otherwise it writes exactly the counted bytes and a NUL there.
// Returns the number of output bytes including the NUL; both runs over the
// same input return the same number.
DWORD RtfToText(LPCSTR lpszRtf, LPSTR lpOut);

// The group stack of destinations (1024 entries, shared by all conversions,
// emptied at the start of each). A push onto a full stack is ignored; a pop
// from an empty one gives destination 0.
void PushDestination(WORD wDestination);
WORD PopDestination();
