/*
 * Lets the user pick an existing picture file and say whether it is embedded or linked.
 * ChoosePictureFile builds the form on the stack and either runs it modally or hands it to the
 * installed runner, then copies the result out before the form dies. The Insert button, its two
 * menu entries, a file activation and Return in the name box all end in Choose, which accepts the
 * dialog just when GetFileName finds a file. The file name is read from the frame at each call,
 * while the storage choice is kept in the form.
 */
#include "pageobjects/ui/insert_picture_form.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The function-local static is built at first use, so a runner can be set at any point of
// start-up. Until one is set the std::function is empty and tests false.
TInsertPictureRunner &Runner()
{
    static TInsertPictureRunner runner;
    return runner;
}
} // namespace

void SetInsertPictureRunner(TInsertPictureRunner runner)
{
    Runner() = std::move(runner);
}

QList<TFileDialogFrame::TFileType> TInsertPictureForm::FileTypes()
{
    return {{QStringLiteral("All Graphics (*.bmp, *,jpg, *.emf, *.wmf)"), QStringLiteral("*.bmp;*.jpg;*.emf;*.wmf")},
            {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
            {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("*.bmp")},
            {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("*.jpg")},
            {QStringLiteral("Metafiles (*.emf,*.wmf)"), QStringLiteral("*.emf;*.wmf")}};
}

TInsertPictureForm::TInsertPictureForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TInsertPictureForm"));
    setWindowTitle(QStringLiteral("Insert Picture"));
    FileDialogFrame1 = new TFileDialogFrame(this);
    FileDialogFrame1->setObjectName(QStringLiteral("FileDialogFrame1"));
    FileDialogFrame1->SetFileTypes(FileTypes());
    FileDialogFrame1->SetFolder(QDir::homePath());
    connect(FileDialogFrame1->cmbfiletypes, &QComboBox::currentIndexChanged, this,
            &TInsertPictureForm::FileDialogFrame1cmbfiletypesChange);
    connect(FileDialogFrame1, &TFileDialogFrame::FileActivated, this, [this] { Choose(false); });

    RzMenuButton1 = new QToolButton(this);
    RzMenuButton1->setObjectName(QStringLiteral("RzMenuButton1"));
    RzMenuButton1->setText(QStringLiteral("Insert"));
    // The button is split: its face emits clicked and embeds, while the arrow opens the menu with
    // both storage choices.
    RzMenuButton1->setPopupMode(QToolButton::MenuButtonPopup);
    RzMenuButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    RzMenuButton1->setMinimumWidth(90);
    RzMenuButton1Menu = new QMenu(RzMenuButton1);
    mniInsert = RzMenuButton1Menu->addAction(QStringLiteral("Insert"));
    mniInsert->setObjectName(QStringLiteral("mniInsert"));
    mniLinkToFile = RzMenuButton1Menu->addAction(QStringLiteral("Link To File"));
    mniLinkToFile->setObjectName(QStringLiteral("mniLinkToFile"));
    RzMenuButton1->setMenu(RzMenuButton1Menu);
    connect(RzMenuButton1, &QToolButton::clicked, this, [this] { Choose(false); });
    connect(mniInsert, &QAction::triggered, this, [this] { Choose(false); });
    connect(mniLinkToFile, &QAction::triggered, this, [this] { Choose(true); });
    // The file name edit's Return inserts, as the default button would.
    connect(FileDialogFrame1->edtfilename, &QLineEdit::returnPressed, this, [this] { Choose(false); });

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog are auto-default, so without this Return could press Cancel and
    // reject the dialog.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RzMenuButton1);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(FileDialogFrame1, 1);
    outer->addLayout(buttons);
    resize(560, 420);
}

void TInsertPictureForm::FileDialogFrame1cmbfiletypesChange(int index)
{
    FileDialogFrame1->SetFileTypeIndex(index);
}

// A folder, a missing file or an empty choice all give an empty string, which the other methods
// take as "nothing chosen".
QString TInsertPictureForm::GetFileName() const
{
    const QString path = FileDialogFrame1->ChosenPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return QFileInfo(path).absoluteFilePath();
}

void TInsertPictureForm::Choose(bool link)
{
    if (GetFileName().isEmpty())
        return;
    // Stored before accept, because the caller reads it once the dialog has ended.
    m_storeAsLink = link;
    accept();
}

bool TInsertPictureForm::Execute()
{
    if (QScreen *screen = this->screen()) {
        // Centres the dialog in the part of the screen free of task bars. A 560 x 420 form in a
        // free area of 1920 x 1040 at the origin gets its top left at (680, 310).
        QRect place = rect();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    return exec() == QDialog::Accepted && !GetFileName().isEmpty();
}

bool ChoosePictureFile(QWidget *parent, QString &fileName, bool &storeAsLink)
{
    TInsertPictureForm form(parent);
    bool ok = false;
    if (Runner()) {
        // open returns at once, so the runner works on a visible dialog and has to end it itself.
        // If it returns without accepting, the result is not Accepted and the call reports false.
        form.open();
        Runner()(form);
        ok = form.result() == QDialog::Accepted && !form.GetFileName().isEmpty();
    } else {
        ok = form.Execute();
    }
    if (!ok)
        return false;
    // The output arguments are written after success alone; a cancelled dialog leaves the caller's
    // values as they were.
    fileName = form.GetFileName();
    storeAsLink = form.StoreAsLink();
    return true;
}
