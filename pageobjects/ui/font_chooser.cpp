/*
 * Lets the user edit a TFont through QFontDialog, or through one replaceable chooser that both
 * entry points consult first. The record is written only after OK.
 */
#include "pageobjects/ui/font_chooser.h"

#include <QFontDialog>

namespace
{
TFontChooser &Chooser()
{
    static TFontChooser chooser;
    return chooser;
}
} // namespace

void AssignQFont(TFont &font, const QFont &qfont)
{
    font.Name = qfont.family();
    // QFont reports -1 for a font sized in pixels; the record then keeps its old size.
    if (qfont.pointSize() > 0)
        font.SetSize(qfont.pointSize());
    font.SetStyle(fsBold, qfont.bold());
    font.SetStyle(fsItalic, qfont.italic());
    font.SetStyle(fsUnderline, qfont.underline());
    font.SetStyle(fsStrikeOut, qfont.strikeOut());
}

bool ChooseFont(TFont &font, QWidget *parent)
{
    if (Chooser())
        return Chooser()(font, parent);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), parent);
    if (ok)
        AssignQFont(font, chosen);
    return ok;
}

bool ChooseScalableFont(TFont &font, QWidget *parent)
{
    // An installed chooser is not told that scalable fonts were asked for.
    if (Chooser())
        return Chooser()(font, parent);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), parent, QString(), QFontDialog::ScalableFonts);
    if (ok)
        AssignQFont(font, chosen);
    return ok;
}

void SetFontChooser(TFontChooser chooser)
{
    Chooser() = std::move(chooser);
}
