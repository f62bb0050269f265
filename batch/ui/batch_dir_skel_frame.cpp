/*
 * Edits the two strings of a bound skeleton record in place. Typing, leaving the folder field and
 * choosing a folder all end in a field's textChanged handler, which is where the record is written
 * and Changed is sent.
 */
#include "batch/ui/batch_dir_skel_frame.h"

#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/leave_handler.h"
#include "foundation/batch_skeleton.h"
#include "foundation/file_routines.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TfrmBatchDirFileSkel::TfrmBatchDirFileSkel(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    edtOutputDir = new QLineEdit(this);
    edtOutputDir->setObjectName(QStringLiteral("edtOutputDir"));
    btnOutputDir = new QToolButton(this);
    btnOutputDir->setObjectName(QStringLiteral("btnOutputDir"));
    btnOutputDir->setText(QStringLiteral("..."));
    edtFileSkel = new QLineEdit(this);
    edtFileSkel->setObjectName(QStringLiteral("edtFileSkel"));
    grid->addWidget(new QLabel(QStringLiteral("Output directory"), this), 0, 0, 1, 2);
    grid->addWidget(edtOutputDir, 1, 0);
    grid->addWidget(btnOutputDir, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("File skeleton"), this), 2, 0, 1, 2);
    grid->addWidget(edtFileSkel, 3, 0);

    connect(edtOutputDir, &QLineEdit::textChanged, this, [this](const QString &text) {
        // SetSkel's own setText calls land here too; without the m_loading test, binding a record
        // would send Changed as if the user had edited it.
        if (m_loading || !m_skel)
            return;
        m_skel->outputDir = text;
        emit Changed();
    });
    connect(edtFileSkel, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading || !m_skel)
            return;
        m_skel->fileNameSkel = text;
        emit Changed();
    });
    OnFieldLeft(edtOutputDir, [this] { FolderLeft(); });
    connect(btnOutputDir, &QToolButton::clicked, this, [this] { ChooseFolder(); });
}

void TfrmBatchDirFileSkel::SetSkel(TBatchDirFileSkel *skel)
{
    m_skel = skel;
    m_loading = true;
    edtOutputDir->setText(skel ? skel->outputDir : QString());
    edtFileSkel->setText(skel ? skel->fileNameSkel : QString());
    m_loading = false;
}

// Only the fields and the button change state; the two captions keep their look.
void TfrmBatchDirFileSkel::SetEnabled(bool enabled)
{
    edtOutputDir->setEnabled(enabled);
    btnOutputDir->setEnabled(enabled);
    edtFileSkel->setEnabled(enabled);
}

void TfrmBatchDirFileSkel::FolderLeft()
{
    const QString text = edtOutputDir->text();
    if (text.isEmpty() || text.endsWith(u'/'))
        return;
    // "/data/out" becomes "/data/out/", while an empty field has already returned above and so
    // stays empty.
    edtOutputDir->setText(WithTrailingSlash(text)); // stores it through the change handler
}

void TfrmBatchDirFileSkel::ChooseFolder()
{
    if (!m_skel)
        return;
    // A stored folder that fails the check is not offered as the starting point; the chooser then
    // gets an empty one.
    const QString start = CanCreateDirectory(m_skel->outputDir) ? m_skel->outputDir : QString();
    const QString chosen = ChooseBatchFolder(this, QStringLiteral("Select a Folder"), start);
    if (chosen.isEmpty())
        return;
    edtOutputDir->setText(WithTrailingSlash(chosen));
}
