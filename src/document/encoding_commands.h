// Command identifiers of the Document Encoding items ("&Options" menu). Each
// is ID_ENC_LATIN1 plus the encoding's identifier.
#pragma once
#include "framework/types.h"

constexpr UINT ID_ENC_LATIN1 = 32785;
constexpr UINT ID_ENC_BIG5 = 32786;
constexpr UINT ID_ENC_GB = 32787;
constexpr UINT ID_ENC_SJIS = 32788;
constexpr UINT ID_ENC_KSC = 32789;
constexpr UINT ID_ENC_PROPRIETARY = 32790;

// Options > Document Encoding > Detect: guesses the text's encoding and
// switches to it. Detect on Open: the same after every File Open (a setting).
constexpr UINT ID_ENC_DETECT = 32792;
constexpr UINT ID_ENC_DETECT_ON_OPEN = 32793;
