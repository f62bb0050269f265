/*
 * Lets the user pick, create or delete a user, where a user is an options file in one folder and
 * the list holds the file names without extension. FileOf maps a name to its path, and both
 * creating and deleting go through it. The dialog refuses to close until btnOkClick has found a
 * selection and set m_mayClose. Execute then reads the chosen name from the list, which outlives
 * the modal loop.
 */
#include "shell/ui/user_pick_form.h"

#include "pageobjects/useroptions/user_configuration_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");
constexpr int kMaxUserNameLength = 64;

} // namespace

const QString Tuserpickform::kDefaultUser = QStringLiteral("Default");

Tuserpickform::Tuserpickform(QString folder, QWidget *parent) : QDialog(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("userpickform"));
    setWindowTitle(QStringLiteral("User Selection"));
    // There is no cancel in this dialog, so the title bar offers no close button; closeEvent,
    // keyPressEvent and reject handle the other ways out.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Select a user"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    m_namelist = new QListWidget(this);
    m_namelist->setObjectName(QStringLiteral("namelist"));
    row->addWidget(m_namelist, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption, void (Tuserpickform::*run)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default otherwise, and Enter on a focused New or
        // Delete would press that button instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
        return b;
    };
    button("btnNew", QStringLiteral("New"), &Tuserpickform::btnNewClick);
    button("btnDelete", QStringLiteral("Delete"), &Tuserpickform::btnDeleteClick);
    buttons->addStretch();
    button("btnOk", QStringLiteral("OK"), &Tuserpickform::btnOkClick)->setDefault(true);
    row->addLayout(buttons);
    layout->addLayout(row);
    connect(m_namelist, &QListWidget::itemDoubleClicked, this, [this] { btnOkClick(); });

    AskNewName = [this](QString &name) {
        bool ok = false;
        name = QInputDialog::getText(this, QStringLiteral("New User Name"), QStringLiteral("Enter new user name"),
                                     QLineEdit::Normal, QString(), &ok);
        return ok;
    };
    FillNames();
    resize(320, 260);
}

QString Tuserpickform::FileOf(const QString &user) const
{
    return UserConfigurationPath(user, m_folder);
}

bool Tuserpickform::IsValidUserName(const QString &name)
{
    // The length counts UTF-16 units: 64 pass, 65 do not. Letters are those of Unicode, so "Zoë2"
    // is valid, while a blank, a dot or a path separator is refused and cannot get into a file
    // name.
    if (name.isEmpty() || name.size() > kMaxUserNameLength)
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

void Tuserpickform::FillNames()
{
    m_namelist->clear();
    m_namelist->addItem(kDefaultUser);
    // The folder listed here has to be the one FileOf uses for an empty m_folder, or the
    // comparison below would accept names whose files lie elsewhere.
    const QString folder =
        m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) : m_folder;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.fcg")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // The default user is already the first entry, whether or not its file exists.
        if (file.compare(QStringLiteral("DEFAULT.FCG"), Qt::CaseInsensitive) == 0)
            continue;
        // Only the extension goes, so that every entry names its own file.
        const QString name = file.left(file.size() - 4);
        try {
            // A name is listed only if FileOf leads back to exactly this file name. Otherwise
            // choosing or deleting the entry would act on a different file. Names that FileOf
            // rejects are skipped without a message.
            if (QFileInfo(FileOf(name)).fileName() != file)
                continue;
        } catch (const EInvalidUserName &) {
            continue;
        }
        m_namelist->addItem(name);
    }
    m_namelist->setCurrentRow(0);
}

QString Tuserpickform::SelectedUser() const
{
    const QListWidgetItem *item = m_namelist->currentItem();
    // A list can have a current item that is not selected, for example after a Ctrl-click; that
    // counts as no selection.
    return item && item->isSelected() ? item->text() : QString();
}

void Tuserpickform::btnOkClick()
{
    if (SelectedUser().isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("Please select a user"));
        return;
    }
    // Set before accept, because closeEvent and reject turn down a close while it is false.
    m_mayClose = true;
    accept();
}

bool Tuserpickform::CreateUserFile(const QString &fileName, const QString &sourceFile)
{
    // exists follows a link, so a link whose target is gone would look like a free name; the
    // second test catches it. An existing file is not overwritten.
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink())
        return false;
    // An empty source means there are no preferences to copy, and the new file gets the defaults
    // instead.
    if (!sourceFile.isEmpty())
        return QFile::copy(sourceFile, fileName);
    try {
        TUserOptions options;
        options.SetDefaults();
        options.SaveToFile(fileName);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void Tuserpickform::btnNewClick()
{
    const QString selected = SelectedUser();
    QString source;
    // The source is settled before the name is asked for. A selected user without a file, such as
    // a default user who has saved nothing yet, leaves it empty, and so does a name that FileOf
    // rejects.
    if (!selected.isEmpty()) {
        try {
            const QString file = FileOf(selected);
            if (QFileInfo(file).isFile())
                source = file;
        } catch (const EInvalidUserName &) {
        }
    }
    QString typed;
    if (!AskNewName || !AskNewName(typed))
        return;
    const QString name = typed.trimmed();
    // Duplicates are looked for before the validity test, so a listed name that breaks the letter
    // rule is still reported as existing. The match is exact: "ann" beside "Ann" passes here and
    // is left to the file test in CreateUserFile.
    const QList<QListWidgetItem *> same = m_namelist->findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !same.isEmpty()) {
        Notifier().Error(kCaption, typed + QStringLiteral(" already exists"));
        m_namelist->setCurrentItem(same.first());
        return;
    }
    if (!IsValidUserName(name)) {
        Notifier().Error(kCaption, typed + QStringLiteral(" is not a valid user name. Please only use letters and "
                                                          "numbers in a user name"));
        return;
    }
    QString fileName;
    try {
        fileName = FileOf(name);
    } catch (const EInvalidUserName &) {
    }
    // fileName is still empty if FileOf threw, so a refused name and a failed write give the same
    // message.
    if (fileName.isEmpty() || !CreateUserFile(fileName, source)) {
        Notifier().Error(kCaption, QStringLiteral("Create new user failed!"));
        return;
    }
    // The entry goes to the end and the selection stays where it was; sorting happens only in
    // FillNames.
    m_namelist->addItem(name);
}

void Tuserpickform::btnDeleteClick()
{
    const QString name = SelectedUser();
    if (name.isEmpty())
        return;
    if (name == kDefaultUser) {
        Notifier().Error(kCaption, QStringLiteral("Cannot delete the default user"));
        return;
    }
    if (Notifier().Ask(kCaption, QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral(" ?"),
                       TQuerySaveButtons::YesNo)
        != INotifier::Answer::Yes)
        return;
    try {
        const QString file = FileOf(name);
        // A user whose file is already gone can still be removed from the list. If the file cannot
        // be deleted, the entry stays with it.
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            Notifier().Error(kCaption, QStringLiteral("Could not delete ") + file);
            return;
        }
    } catch (const EInvalidUserName &) {
    }
    // The removed entry leaves no selection behind: the default user is selected.
    delete m_namelist->currentItem();
    m_namelist->setCurrentRow(0);
}

void Tuserpickform::closeEvent(QCloseEvent *event)
{
    if (m_mayClose)
        event->accept();
    else
        event->ignore();
}

void Tuserpickform::keyPressEvent(QKeyEvent *event)
{
    // QDialog turns Escape into reject; the key is swallowed here and the remaining keys keep
    // their usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tuserpickform::reject()
{
    // Only OK ends the choice.
    if (m_mayClose)
        QDialog::reject();
}

QString Tuserpickform::Execute()
{
    // Reset so that a form run a second time again insists on OK.
    m_mayClose = false;
    exec();
    return SelectedUser();
}

QString ChooseUserInDialog(const QString &folder, QWidget *parent)
{
    Tuserpickform form(folder, parent);
    return form.Execute();
}
