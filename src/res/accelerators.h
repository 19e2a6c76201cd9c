// The accelerator table (IDR_MAINFRAME). All entries are virtual-key entries
// that do not highlight their menu; they are translated before the view sees
// the key.
#pragma once
#include <span>

#include "framework/types.h"

// Modifier and kind flags of an entry.
constexpr BYTE ACCF_VIRTKEY = 0x01;
constexpr BYTE ACCF_NOINVERT = 0x02;
constexpr BYTE ACCF_SHIFT = 0x04;
constexpr BYTE ACCF_CONTROL = 0x08;
constexpr BYTE ACCF_ALT = 0x10;

// Virtual-key codes the table uses. Letters are their capital's code.
constexpr UINT ACCK_INSERT = 0x2D;
constexpr UINT ACCK_DELETE = 0x2E;
constexpr UINT ACCK_F3 = 0x72;
constexpr UINT ACCK_F6 = 0x75;

struct ACCELENTRY {
    BYTE fFlags;  // ACCF_*
    UINT nKey;    // virtual-key code
    UINT nCmd;    // command id
};

// In the order of the resource.
std::span<const ACCELENTRY> GetAccelerators();
