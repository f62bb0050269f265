#pragma once

// The editor of a text box's source ("Edit Text Box"): the text, a format bar, a File menu
// with "Save and Exit", the box's "Tokens" menu and a status bar with the hints. Escape and
// the close box keep the edit without asking; "Save and Exit" asks only when the text changed.

#include "pageobjects/rich_edit_core_form.h"

#include <QDialog>

class QTextEdit;
class QMenuBar;
class QStatusBar;
class QMenu;

class TTextBoxEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TTextBoxEditor(TRichEditCoreForm &box, QWidget *parent = nullptr);

    QTextEdit *Editor() const { return m_edit; }
    QMenu *TokensMenu() const { return m_tokens; }
    QMenu *FileMenu() const { return m_file; }
    bool Changed() const;
    // Runs the dialog; on OK the edited text replaces the box's source. True for OK.
    bool Run();

    // "Save and Exit": asks through the notifier whether to keep a changed text (Yes keeps,
    // No discards, Cancel goes back to the editor); an unchanged text closes at once.
    void SaveAndExit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AddTokenItems(QMenu *menu, const QList<TRichEditCoreForm::TTokenMenuItem> &items);

    TRichEditCoreForm &m_box;
    QTextEdit *m_edit;
    QMenuBar *m_menu;
    QMenu *m_file;
    QMenu *m_tokens;
    QStatusBar *m_status;
    QString m_startHtml;
};

// Installs the editor as the text boxes' editor.
void InstallTextBoxEditor();
