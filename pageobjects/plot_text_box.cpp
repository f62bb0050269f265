/*
 * Keeps one box maker per plot class code in a map and runs the one registered when a box is asked
 * for; a separate text search tells whether a box names a given part.
 */
#include "pageobjects/plot_text_box.h"

#include <map>

namespace
{
std::map<uint8_t, TPlotTextBoxMaker> &Makers()
{
    static std::map<uint8_t, TPlotTextBoxMaker> makers;
    return makers;
}
} // namespace

void SetPlotTextBoxMaker(uint8_t plotClassCode, TPlotTextBoxMaker maker)
{
    if (maker)
        Makers()[plotClassCode] = std::move(maker);
    else
        Makers().erase(plotClassCode);
}

std::unique_ptr<IPlotTextBox> MakePlotTextBox(uint8_t plotClassCode)
{
    const auto it = Makers().find(plotClassCode);
    return it == Makers().end() ? nullptr : it->second();
}

bool TextNamesPart(const QString &text, const QString &tag, int32_t number)
{
    const QString wanted = tag + QString::number(number);
    // A rejected match moves the search on by one character: for region 1, "Region:12 Region:1"
    // fails at the digit 2, then succeeds at the end of the text.
    for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + wanted.size();
        if (after >= text.size() || !text.at(after).isDigit())
            return true;
    }
    return false;
}
