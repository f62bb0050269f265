/*
 * Shows the messages gathered while preparing a batch and asks whether to go on. Execute refills
 * the table from m_messages on each call, centres the window and runs it modally; only Continue
 * makes it return true.
 */
#include "batch/ui/messages_form.h"

#include "foundation/validation_messages.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Abort closes with its own result, apart from Cancel and Continue.
constexpr int kAbort = 3;

} // namespace

TMessagesForm::TMessagesForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Messages"));
    auto *outer = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("The following messages were generated when preparing the batch tracking "
                                           "items for batch processing.  You may continue or abort the batch process."),
                            this);
    text->setWordWrap(true);
    outer->addWidget(text);

    grid = new QTableWidget(0, 3, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Batch Tracking Item"),
                                     QStringLiteral("Message")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, 160);
    outer->addWidget(grid, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnContinue->setDefault(true);
    btnStop = new QPushButton(QStringLiteral("Abort"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnStop);
    outer->addLayout(buttons);
    resize(560, 320);

    connect(btnContinue, &QPushButton::clicked, this, &QDialog::accept);
    // The value 3 differs from QDialog's Accepted and Rejected, so the dialog's result tells Abort
    // from Escape or the close button. Execute returns false for all of them.
    connect(btnStop, &QPushButton::clicked, this, [this] { done(kAbort); });
}

void TMessagesForm::FillGrid()
{
    // Dropping to zero rows deletes the items of an earlier call, so a reused window shows no old
    // messages. Without a message list the table stays empty.
    grid->setRowCount(0);
    if (!m_messages)
        return;
    grid->setRowCount(m_messages->Count());
    for (int row = 0; row < m_messages->Count(); ++row) {
        const TMsgClass &message = *m_messages->GetItem(row);
        // Information in green is the starting point; only Warning and Error replace it, so any
        // other kind is shown as information.
        QString kind = QStringLiteral("Information");
        QColor colour(0, 128, 0);
        if (message.kind == TMsgClass::Warning) {
            kind = QStringLiteral("Warning");
            colour = QColor(255, 255, 0);
        } else if (message.kind == TMsgClass::Error) {
            kind = QStringLiteral("Error");
            colour = QColor(255, 0, 0);
        }
        auto *severity = new QTableWidgetItem(kind);
        severity->setBackground(colour);
        // The table takes ownership of the items and frees them with their rows.
        grid->setItem(row, 0, severity);
        grid->setItem(row, 1, new QTableWidgetItem(message.source));
        grid->setItem(row, 2, new QTableWidgetItem(message.text));
    }
    // Has to follow the filling, since the row heights depend on how the texts wrap.
    grid->resizeRowsToContents();
}

bool TMessagesForm::Execute()
{
    FillGrid();
    // Centres on the parent's screen, or on the primary one without a parent. A 560 by 320 window
    // on a free area of 1920 by 1040 starting at 0,0 moves to 680,360. With no screen the position
    // is left alone.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return exec() == QDialog::Accepted;
}
