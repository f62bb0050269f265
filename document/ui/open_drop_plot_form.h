#pragma once

// "Open Plot": which kinds of plot to make for a data file dropped on a page.

#include "foundation/options/drop_plot_options.h"

#include <QDialog>

class QCheckBox;
class QLabel;

class Topendropplotform : public QDialog
{
    Q_OBJECT

public:
    explicit Topendropplotform(QWidget *parent = nullptr);

    void SetOptions(const TDropPlotOptions &options);
    // "Apply to all" is offered only when several files were dropped.
    void SetSeveral(bool several);
    void SetFileName(const QString &name);
    // Ticks the boxes from the options and runs the dialog; true on OK.
    bool Execute();
    // The choice: every box writes its option when clicked.
    const TDropPlotOptions &Options() const { return m_options; }

private:
    QCheckBox *AddBox(const QString &name, const QString &text, bool TDropPlotOptions::*option);
    void TickFromOptions();

    TDropPlotOptions m_options;
    bool m_several = false;
    QLabel *m_fileName = nullptr;
    QCheckBox *m_applyAll = nullptr;
    QList<std::pair<QCheckBox *, bool TDropPlotOptions::*>> m_boxes;
};
