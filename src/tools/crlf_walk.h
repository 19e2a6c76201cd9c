// The whole-text walks of Insert CR/LF and Delete CR/LF, as functions over
// the document: they are the document's edit operations InsertCrlfAll and
// DeleteCrlfAll (document/crlf_walk.cpp), which edit the text and its
// counters (no hint is sent) and keep the caret, its line and the selection
// anchor on the same bytes.
//
// Insert: every soft break (CR) becomes LF, and in every run of line breaks
// the first LF is doubled; when the room cannot be had, the text is
// converted up to the LF whose doubling could not get its byte, as a walk
// that grows the text one byte at a time (512-byte steps) would leave it.
// Delete: in every run of LF bytes the first one is removed (a CR ends a
// run). Without a block nothing happens.
#pragma once
#include "document/vellora_doc.h"
#include "framework/types.h"

inline void InsertCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor) { pDoc->InsertCrlfAll(dwAnchor); }
inline void DeleteCrlfWalk(CVelloraDoc* pDoc, DWORD& dwAnchor) { pDoc->DeleteCrlfAll(dwAnchor); }
