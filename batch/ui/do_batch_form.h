#pragma once

// The window of a batch run ("Batch Processing"): a small non-modal window inside the layout
// window with a progress gauge, the status, Continue and Cancel. It prepares the run when it
// is first shown and starts it 100 ms later; Continue resumes a paused run.
//
// Events handled while an iteration runs cannot free the run: a close request during an
// iteration cancels the run, and the window closes itself (deleteLater) once the iteration
// has ended and the outputs are written.

#include "batch/run/batch_run.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

class TDoBatchForm2 : public QWidget
{
    Q_OBJECT

public:
    // Services left unset are the program's: the layout's print queue, the file chooser for
    // the column workbook, the steady clock.
    TDoBatchForm2(IBaseLayout &layout, TBatchTrackColl &tracking, QWidget *parent = nullptr,
                  TBatchRunServices services = {});
    ~TDoBatchForm2() override;

    void SetBatchProcessItem(const TBatchProcessItem &item);
    TBatchRun &Run() { return *m_run; }

    // The layout is closing. True when the window may go now; otherwise it closes and
    // frees itself after the iteration in hand.
    bool RequestClose();

    QProgressBar *gauge() const { return m_gauge; }
    QLabel *statuslbl() const { return m_status; }
    QPushButton *btnOK() const { return m_continue; }
    QPushButton *cancbtn() const { return m_cancel; }
    QTimer &starttimer() { return m_startTimer; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void starttimerTimer();
    void btnOKClick();
    void cancbtnClick();
    void RunGuarded();
    void UpdateControls();
    QString ChooseColumnWorkbook();

    IBaseLayout &m_layout;
    std::unique_ptr<TBatchRun> m_run;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer m_startTimer;
    bool m_timerStarted = false;
    bool m_closeAfterRun = false;
};
