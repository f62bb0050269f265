#pragma once

// The layout window's interactive save as a presentation: the presentation dialog asks for
// the pages, the options and the file name, starting from what the window asked last; the
// pages are then written and, when asked, the presentation is opened.

class QWidget;
class TLayoutWindow;
class TPptConvertSettings;

// The window's own record (made with defaults on first use, gone with the window).
TPptConvertSettings &LayoutPresentationSettings(TLayoutWindow &window);

// False when the user cancelled or the conversion failed (its error was shown).
bool ExportLayoutAsPresentation(QWidget *parent, TLayoutWindow &window);
