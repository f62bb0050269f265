#include "foundation/printer_routines.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

bool PrintersPresent()
{
    try {
        return !QPrinterInfo::availablePrinterNames().isEmpty();
    } catch (...) {
        return false;
    }
}

TPrinterMargins GetPrinterMargins()
{
    TPrinterMargins m;
    try {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return m;
        QPrinter printer(info, QPrinter::HighResolution);
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Inch);
        // The device's own minimum margins are what the paper keeps unprinted.
        const QMarginsF margins = layout.minimumMargins();
        m.top = float(margins.top());
        m.left = float(margins.left());
        m.right = float(margins.right());
        m.bottom = float(margins.bottom());
    } catch (...) {
        return {};
    }
    return m;
}
