// Drawing a measured run of characters with a QPainter, the same way on the
// screen image, on a printer page and in print preview.
#pragma once
#include <QColor>
#include <QPainter>
#include <QRect>

#include "framework/device.h"
#include "framework/qt/qt_font.h"
#include "framework/types.h"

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
