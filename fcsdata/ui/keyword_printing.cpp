/*
 * Prints keyword lines as wrapped text on a printer chosen in the print dialog. PrintKeywordLines
 * opens the painter, sets the fonts and passes the heading, date and keyword lines in turn to
 * TLinePrinter, which alone tracks the vertical position and the page breaks.
 */
#include "fcsdata/ui/keyword_printing.h"

#include "platform/error.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<QPrinter> AskPrinter(QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

namespace {

// Draws lines top to bottom, starting a new page where the next one does not fit.
class TLinePrinter
{
public:
    // The paint rectangle is moved so that its corner is (0, 0), where the painter's own origin
    // lies: one at (100, 100) sized 4000 by 6000 keeps only its size.
    TLinePrinter(QPrinter &printer, QPainter &painter)
        : m_printer(printer), m_painter(painter),
          m_page(printer.pageLayout().paintRectPixels(printer.resolution()).translated(
              -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()))
    {
    }

    void Line(const QString &text)
    {
        const int flags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;
        // An empty line keeps the height of one line of text.
        const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
        QRect bounds = m_painter.boundingRect(QRect(0, 0, m_page.width(), m_page.height()), flags, measured);
        // On a page of height 6000 with m_y at 5900, a line of 200 moves to a new page. The m_y >
        // 0 test keeps a line taller than the page from leaving a blank page before it.
        if (m_y > 0 && m_y + bounds.height() > m_page.height()) {
            if (!m_printer.newPage())
                throw Exception(QStringLiteral("The printer could not start a new page."));
            m_y = 0;
        }
        m_painter.drawText(QRect(0, m_y, m_page.width(), bounds.height()), flags, text);
        m_y += bounds.height();
    }

private:
    QPrinter &m_printer;
    QPainter &m_painter;
    QRect m_page;
    int m_y = 0;
};

} // namespace

void PrintKeywordLines(QPrinter &printer, const QString &fileName, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("The printer could not be started."));
    // Line measures with the painter's current font, so each font is set before its lines.
    QFont font = painter.font();
    font.setPointSize(10);
    QFont title = font;
    title.setPointSize(20);
    TLinePrinter out(printer, painter);
    painter.setFont(title);
    out.Line(QStringLiteral("Keywords for file ") + fileName);
    painter.setFont(font);
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    out.Line(QStringLiteral("Printed on ") + locale.toString(now.date(), QLocale::ShortFormat) +
             QStringLiteral(" at ") + locale.toString(now.time(), QLocale::LongFormat));
    out.Line(QString());
    for (const QString &line : lines)
        out.Line(line);
    painter.end();
}
