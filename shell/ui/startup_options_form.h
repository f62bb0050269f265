#pragma once

// The start-up dialog ("Welcome"): what the program does now that it has started. It edits a
// copy of the start-up options of its own; the caller reads the copy after OK.

#include "foundation/options/startup_options.h"

#include <QDialog>

class QDialogButtonBox;
class TfrmStartupOptions;

class TStartupOptionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TStartupOptionsForm(QWidget *parent = nullptr);

    // Copies the record into the form's own and binds the embedded frame to that copy.
    void SetStartupOptions(const TStartupOptions &options);
    const TStartupOptions &StartupOptions() const { return m_options; }
    // True when the dialog ended with OK.
    bool Execute();
    TfrmStartupOptions *Frame() const { return m_frame; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

private:
    TStartupOptions m_options;
    TfrmStartupOptions *m_frame = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

// The main window's start-up step: the dialog over parent with that caption ("Welcome, " and
// the user); on OK the edited copy goes back into options.
bool EditStartupOptionsInDialog(QWidget *parent, TStartupOptions &options, const QString &caption);
