#pragma once

// A frame that edits a list of data-file names bound to it (not owned): files are added
// through the file chooser, entries deleted or all cleared, and every change is announced.

#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

class TfrmFcsIDList : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmFcsIDList(QWidget *parent = nullptr);

    // Binds the list (nullptr: none) and shows it.
    void SetList(QStringList *list);
    QStringList *List() const { return m_bound; }
    std::function<void()> OnChange;

    // The buttons' commands.
    void AddClicked();
    void DeleteClicked();
    void ClearClicked();

    QListWidget *ListBox() const { return m_listBox; }

private:
    void ShowList();
    void Changed();

    QStringList *m_bound = nullptr;
    QListWidget *m_listBox = nullptr;
};
