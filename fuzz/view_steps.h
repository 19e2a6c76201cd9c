// The steps the view fuzz targets take on the headless view, decoded from
// the fuzzer's bytes: typing and keys, mouse drags, the clipboard commands,
// Wrap Text, the CR/LF tools, UUENCODE and UUDECODE Document, Find and
// Replace, size changes, scrolling, focus and loads, some with an allocation
// made to fail.
#pragma once
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "view/view_fixture.h"

// What a step did, for the checks after it.
struct ViewStep {
    std::string name;
    // The step promises to change no byte of the text but soft breaks (CR).
    bool bKeepsText = false;
    // The step moved the caret by a key or the mouse (not by an edit) and
    // puts it on a character boundary. Moves that step forward from the
    // caret (Right) keep a caret that an edit left inside a pair there;
    // the others walk from a line's start.
    bool bMovedCaret = false;
    bool bStepsFromCaret = false;
    // An allocation was made to fail and the step reached it.
    bool bFaultHit = false;
    // The text (without soft breaks) the step must give, where it is known:
    // typing, paste, Rich Text paste, Cut, UUENCODE and UUDECODE Document, a
    // load. When an allocation failed the step may instead leave onFault
    // (the text as it was, or a load's empty document); a step that got its
    // memory on a smaller second request gives the full result.
    bool bHasIntended = false;
    std::string intended;
    std::string onFault;
};

// Window size, fonts, encoding and wrap mode from the input.
ViewOptions ViewFuzzOptions(FuzzReader& r);

// Runs one step chosen by the input.
ViewStep RunViewStep(CViewHarness& h, FuzzReader& r);

// The text without its soft breaks.
std::string WithoutSoftBreaks(const std::string& text);

// TRUE when the caret stands on a character boundary of its display line,
// walking from the line's start by CharLength.
bool CaretOnBoundary(const CViewHarness& h);
