#pragma once

// "Save Layout Options": how a layout saved by a batch run links its data files and what else
// it keeps, edited on the window's own copy. OK stays disabled until something changed.

#include "foundation/options/save_layout_options.h"

#include <QDialog>

class QPushButton;
class TFrmLayoutSaveOptions;

class TLayoutSaveOptionsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLayoutSaveOptionsForm(QWidget *parent = nullptr);

    // Copies the options into the window's own, which the frame edits.
    void SetOptions(const tSaveLayoutOptions &options);
    const tSaveLayoutOptions &Options() const { return m_options; }
    // Modal; true when closed with OK.
    bool Execute();

    TFrmLayoutSaveOptions *frame() const { return m_frame; }
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    tSaveLayoutOptions m_options;
    TFrmLayoutSaveOptions *m_frame = nullptr;
};
