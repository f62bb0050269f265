#pragma once

// The user choice ("User Selection") shown at start-up when several users are allowed: one
// entry per options file in the folder, "Default" first. New makes a user (a copy of the
// selected user's preferences), Delete removes one. It closes only through OK.

#include <QDialog>
#include <functional>

class QListWidget;

class Tuserpickform : public QDialog
{
    Q_OBJECT

public:
    static const QString kDefaultUser; // "Default"

    // folder: where the users' ".fcg" files are (empty: the per-user configuration folder).
    explicit Tuserpickform(QString folder, QWidget *parent = nullptr);

    // Shows the dialog modally; the chosen user's name.
    QString Execute();
    // The text of the selected entry (empty without a selection).
    QString SelectedUser() const;
    QListWidget *NameList() const { return m_namelist; }

    // Asks for the name of a new user; false when the user cancelled. Default: an input box.
    std::function<bool(QString &name)> AskNewName;

    // Whether the name can be a user (1 to 64 letters or digits; the caller trims it).
    static bool IsValidUserName(const QString &name);

    void FillNames();
    void btnOkClick();
    void btnNewClick();
    void btnDeleteClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    QString FileOf(const QString &user) const;
    bool CreateUserFile(const QString &fileName, const QString &sourceFile);

    QString m_folder;
    bool m_mayClose = false;
    QListWidget *m_namelist = nullptr;
};

// The main window's user choice over the folder.
QString ChooseUserInDialog(const QString &folder, QWidget *parent = nullptr);
