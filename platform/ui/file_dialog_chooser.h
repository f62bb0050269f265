#pragma once

// The application's file chooser: a QFileDialog per request.

#include "platform/ui/file_chooser.h"

class QFileDialog;

class TFileDialogChooser final : public IFileChooser
{
public:
    TFileChooserResult Choose(const TFileChooserRequest &request, QWidget *parent) override;

    // Title, mode, choices, folder, proposed name, extension and overwrite prompt of the request.
    static void Configure(QFileDialog &dialog, const TFileChooserRequest &request);
    // The answer of a dialog that was closed (accepted or not).
    static TFileChooserResult ResultOf(const QFileDialog &dialog, bool accepted);
};

// Qt's name filters for a filter text of the request: "All Files (*.*)|*.*" becomes
// "All Files (*)", because "*.*" means every file there but only names with a dot to Qt.
// A description without patterns after it is dropped.
QStringList QtNameFilters(const QString &filter);
