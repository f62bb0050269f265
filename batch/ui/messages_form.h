#pragma once

// "Messages": the problems the tracking items reported while a batch set-up was checked, one
// row each (severity, item, text); the user continues or aborts.

#include <QDialog>

class QPushButton;
class QTableWidget;
class TMsgClassList;

class TMessagesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMessagesForm(QWidget *parent = nullptr);

    // The list shown (not owned); set before Execute.
    void SetMessages(const TMsgClassList *messages) { m_messages = messages; }
    // Fills the grid and shows the window modally: true exactly when closed with "Continue".
    bool Execute();
    // Fills the grid from the list (Execute does it first).
    void FillGrid();

    QTableWidget *grid = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnStop = nullptr;

private:
    const TMsgClassList *m_messages = nullptr;
};
