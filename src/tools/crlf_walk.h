// The whole-text walks of Insert CR/LF and Delete CR/LF, as functions over
// the document: they edit the held text and its counters directly (no hint
// is sent) and keep the caret, its line and the selection anchor on the same
// bytes.
//
// Insert: every soft break (CR) becomes LF, and in every run of line breaks
// the first LF is doubled. Delete: in every run of LF bytes the first one is
// removed (a CR ends a run).
//
// Each walk moves every byte at most once: Insert counts the LFs to add,
// gets the room first and then spreads the text from its end down; Delete
// compacts the text in one pass. The results are those of inserting or
// removing one byte at a time, shifting the rest of the text each time.
#pragma once
#include "document/vellora_doc.h"
#include "framework/types.h"

// Insert CR/LF over the whole text. When the room cannot be had, the text is
// converted up to the LF whose doubling could not get its byte, as a walk
// that grows the text one byte at a time (GrowBuffer, 512-byte steps) would
// leave it; the rest of the text stays unchanged. Without a block nothing
// happens.
void InsertCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor);

// Delete CR/LF over the whole text. Without a block nothing happens.
void DeleteCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor);
