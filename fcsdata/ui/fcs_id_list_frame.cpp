/*
 * Shows a list of file names that belongs to the caller and lets the user add, delete and clear
 * entries. Only a pointer is kept: the buttons edit the caller's list itself, then Changed refills
 * the box from it and calls OnChange. The bound list must therefore outlive the binding, and code
 * that alters it elsewhere must call ShowList to bring the box up to date.
 */
#include "fcsdata/ui/fcs_id_list_frame.h"

#include "foundation/ui/grid_selection.h"
#include "platform/ui/file_chooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFcsIDList::TfrmFcsIDList(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(QStringLiteral("Linked Fcs Files"), this);
    outer->addWidget(box);
    auto *layout = new QVBoxLayout(box);
    m_listBox = new QListWidget(box);
    m_listBox->setObjectName(QStringLiteral("lstFiles"));
    m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_listBox, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [box, buttons](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, box);
        b->setObjectName(name);
        // In a dialog, Enter could otherwise press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("Add"), QStringLiteral("btnAdd")), &QPushButton::clicked, this,
            &TfrmFcsIDList::AddClicked);
    connect(button(QStringLiteral("Delete"), QStringLiteral("btnDelete")), &QPushButton::clicked, this,
            &TfrmFcsIDList::DeleteClicked);
    connect(button(QStringLiteral("Clear"), QStringLiteral("btnClear")), &QPushButton::clicked, this,
            &TfrmFcsIDList::ClearClicked);
    buttons->addStretch(1);
    layout->addLayout(buttons);
}

// Null unbinds: the box is emptied and the buttons do nothing. OnChange is not called.
void TfrmFcsIDList::SetList(QStringList *list)
{
    m_bound = list;
    ShowList();
}

void TfrmFcsIDList::ShowList()
{
    m_listBox->clear();
    if (m_bound)
        m_listBox->addItems(*m_bound);
    FitListBoxScrollWidth(*m_listBox);
}

void TfrmFcsIDList::Changed()
{
    ShowList();
    if (OnChange)
        OnChange();
}

void TfrmFcsIDList::AddClicked()
{
    if (!m_bound)
        return;
    TFileChooserRequest request;
    request.Title = QStringLiteral("Select Fcs File(s) to Add");
    request.Filter = QStringLiteral("FCS Files (*.fcs)|*.fcs|All Files (*.*)|*.*");
    request.Mode = TFileChooserRequest::TMode::OpenMultiple;
    const TFileChooserResult chosen = FileChooser().Choose(request, this);
    if (!chosen.Accepted)
        return;
    // Names are compared without case, so "a.fcs" is not added beside "A.fcs". Each name is
    // checked against those just appended as well.
    for (const QString &name : chosen.FileNames)
        if (!m_bound->contains(name, Qt::CaseInsensitive))
            m_bound->append(name);
    // Announced even when every file was listed already.
    Changed();
}

void TfrmFcsIDList::DeleteClicked()
{
    // The current row may be unselected, so the selection is tested too. The row is also held
    // against the bound list, which may have become shorter since the box was filled.
    const int row = m_listBox->currentRow();
    if (!m_bound || row < 0 || row >= m_bound->size() || !m_listBox->item(row)->isSelected())
        return;
    m_bound->removeAt(row);
    Changed();
}

void TfrmFcsIDList::ClearClicked()
{
    // Clearing an empty list is not announced, unlike an Add that changes nothing.
    if (!m_bound || m_bound->isEmpty())
        return;
    m_bound->clear();
    Changed();
}
