#pragma once

// The font dialog of the option frames: QFontDialog on the record's font, or a chooser
// installed by tests.

#include "platform/font.h"

#include <functional>

class QWidget;

// Edits the font in place; true when the user chose OK.
bool ChooseFont(TFont &font, QWidget *parent);
// The same, offering scalable ("TrueType") fonts only (the statistics tables zoom their font).
bool ChooseScalableFont(TFont &font, QWidget *parent);

using TFontChooser = std::function<bool(TFont &font, QWidget *parent)>;
// nullptr restores QFontDialog.
void SetFontChooser(TFontChooser chooser);

// The record's font from a Qt font: family, point size and styles; the colour is kept.
void AssignQFont(TFont &font, const QFont &qfont);
