// How the document tells an observer (an undo history, a recovery journal)
// about each change of its text. Every path that changes the bytes goes
// through the document's edit operations, and each of those reports what it
// did here, after doing it, as one or more changes in order: at dwOffset,
// dwRemoved bytes went and dwInserted bytes came. Applied one after the
// other to the text as it was, the changes give the text as it is.
//
// A change's byte pointers live only during the call; an observer copies
// what it keeps and must not read or edit the document's text meanwhile
// (inside a whole-text pass the text is in motion).
#pragma once
#include "framework/base/types.h"

enum class TextChangeKind {
    // The user's text changed: typing, Backspace and Delete, paste, cut,
    // UUENCODE, the CR/LF tools.
    Edit,
    // Only soft breaks (CR bytes) of the wrap layout were taken out or put
    // in: pRemoved or pInserted is one CR. An undo history maps offsets
    // through these but does not record them as edits.
    Layout,
    // The whole text was replaced (File New, Open, UUDECODE Document):
    // dwOffset 0, the old length removed, the new text inserted. pRemoved is
    // the old text when it still existed at the moment of the report, else
    // nullptr (New and a load free it first).
    Reset,
};

struct TextChange {
    TextChangeKind kind;
    DWORD dwOffset;
    const BYTE* pRemoved;
    DWORD dwRemoved;
    const BYTE* pInserted;
    DWORD dwInserted;
};

class ITextObserver {
public:
    virtual ~ITextObserver() = default;
    virtual void OnTextChange(const TextChange& change) = 0;
    // One command's changes (a CR/LF tool, a paste over a selection, a wrap
    // pass) come between a begin and its end; groups do not nest for the
    // observer (an inner group's brackets are not reported).
    virtual void OnBeginChanges() {}
    virtual void OnEndChanges() {}
    // A whole-text pass (the CR/LF tools) reports its changes while the
    // text is in motion; these bracket it, with the text at rest at both.
    virtual void OnBeginPass() {}
    virtual void OnEndPass() {}
};
