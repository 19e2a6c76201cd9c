/*
 * Holds the keyboard shortcuts as a constant table that maps a key and its modifiers to a command,
 * and hands out a view of it. The table has static storage, so the span stays valid for the whole
 * run.
 */
#include "res/accelerators.h"

#include "res/resource.h"

namespace {

constexpr BYTE kCtrl = ACCF_VIRTKEY | ACCF_NOINVERT | ACCF_CONTROL;
constexpr BYTE kShift = ACCF_VIRTKEY | ACCF_NOINVERT | ACCF_SHIFT;
constexpr BYTE kPlain = ACCF_VIRTKEY | ACCF_NOINVERT;
constexpr BYTE kCtrlShift = kCtrl | ACCF_SHIFT;

// Letters are upper case because virtual-key codes are. A command may have several rows: copy is
// on both Ctrl+C and Ctrl+Insert, while S with and without Shift gives two different commands.
constexpr ACCELENTRY kAccelerators[] = {
    {kCtrl, 'A', ID_SELECTALL},
    {kCtrl, 'C', ID_EDIT_COPY},
    {kCtrl, 'F', ID_EDIT_FIND},
    {kCtrl, 'G', ID_EDIT_GOTO},
    {kCtrl, 'H', ID_EDIT_REPLACE},
    {kCtrl, 'N', ID_FILE_NEW},
    {kCtrl, 'O', ID_FILE_OPEN},
    {kCtrl, 'P', ID_FILE_PRINT},
    {kCtrl, 'Q', ID_APP_EXIT},
    {kCtrl, 'S', ID_FILE_SAVE},
    {kCtrlShift, 'S', ID_FILE_SAVE_AS},
    {kCtrl, 'V', ID_EDIT_PASTE},
    {kShift, ACCK_DELETE, ID_EDIT_CUT},
    {kPlain, ACCK_F3, ID_EDIT_REPEAT},
    {kShift, ACCK_F3, ID_EDIT_FIND_PREV},
    {kPlain, ACCK_F6, ID_NEXT_PANE},
    {kShift, ACCK_F6, ID_PREV_PANE},
    {kCtrl, ACCK_INSERT, ID_EDIT_COPY},
    {kShift, ACCK_INSERT, ID_EDIT_PASTE},
    {kCtrl, 'X', ID_EDIT_CUT},
    {kCtrl, 'Y', ID_EDIT_REDO},
    {kCtrl, 'Z', ID_EDIT_UNDO},
    {kCtrlShift, 'Z', ID_EDIT_REDO},
    {kCtrl, ACCK_PLUS, ID_VIEW_ZOOM_IN},
    {kCtrl, ACCK_MINUS, ID_VIEW_ZOOM_OUT},
    {kCtrl, '0', ID_VIEW_ZOOM_RESET},
};

}  // namespace

std::span<const ACCELENTRY> GetAccelerators() { return kAccelerators; }
