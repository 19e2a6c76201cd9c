// Drawing a measured run of characters with a QPainter, the same way on the
// screen image, on a printer page and in print preview.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include "framework/window/device.h"
#include "framework/qt/qt_font.h"
#include "framework/base/types.h"

// The device context's default colours: black text on white, opaque.
inline const QColor QT_TEXT_COLOR = QColor(0, 0, 0);
inline const QColor QT_TEXT_BACKGROUND = QColor(255, 255, 255);

// The run's box: from x, cxRun wide, one text height (tmHeight) high.
QRect TextRunBox(const CQtFont& font, int x, int y, int cxRun);

// Fills the run's box with the background and draws each character at the
// left edge of its cell, on the font's baseline; nothing is drawn outside
// the box, so what a run leaves on the surface depends on that run alone.
// The run goes to the painter as one positioned glyph run per face, from
// glyphs each unit was shaped into once; the pixels are those of
// PaintTextRunPerCharacter.
void PaintTextRun(QPainter& painter, CQtFont& font, int nEncoding, int x, int y,
                  const BYTE* text, const TextUnit* units, int nUnits, int cxRun);
// The same run drawn with one drawText per character. Fonts with underline,
// strike-out or overline are always drawn this way, so that each character
// keeps its own line as drawText gives it.
void PaintTextRunPerCharacter(QPainter& painter, CQtFont& font, int nEncoding, int x, int y,
                              const BYTE* text, const TextUnit* units, int nUnits, int cxRun);
bool RunNeedsPerCharacterPaint(const CQtFont& font);
// A byte UTF-8 cannot read, in its cell [x, x + cx) of the run at y: its
// two hex digits in the font's small face inside a thin box.
void PaintBytePlaceholder(QPainter& painter, const CQtFont& font, int x, int y, int cx, BYTE b);

// The same run put into an RGB32 image at a whole device pixel ratio by
// copying each unit's cell (CQtFont::UnitCell) within the clip, with the
// pixels PaintTextRun gives: where no unit's ink leaves its cell, each cell
// of the box holds the background and its own unit's glyphs alone. Nothing
// is drawn, and false returned, when some unit has no cell, the units do
// not tile the box, or the font is drawn per character; the caller then
// paints the run.
bool CopyTextRunCells(QImage& image, const QRegion& clip, CQtFont& font, int nEncoding, int x,
                      int y, const BYTE* text, const TextUnit* units, int nUnits, int cxRun);
