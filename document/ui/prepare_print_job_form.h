#pragma once

// "Gathering Page Information": lays out the pages of a print job as page files while it
// shows which page it is at, and lets the user abort. The work starts 100 ms after the
// dialog first shows, so that the dialog is on screen before it.

#include <QDialog>
#include <QStringList>

#include <memory>

class IPrintLayout;
class QLabel;
class QPushButton;
class QTimer;
class TBasePrintJobInfo;
class TPreparePrintJob;

class TPreparePrintJobForm : public QDialog
{
    Q_OBJECT

public:
    TPreparePrintJobForm(IPrintLayout &layout, const TBasePrintJobInfo &job, QWidget *parent = nullptr);
    ~TPreparePrintJobForm() override;

    // Shows the dialog modally; false, with no page file left, when aborted.
    bool Execute(QStringList &pageFiles);

    // The print manager's preparation step, through this dialog.
    static bool Prepare(IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &pageFiles);

    QLabel *PageLabel() const { return m_page; }
    QPushButton *AbortButton() const { return m_abort; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Render();

    std::unique_ptr<TPreparePrintJob> m_preparation;
    QLabel *m_page;
    QPushButton *m_abort;
    QTimer *m_timer;
    bool m_shown = false;
    QString m_failure;
};
