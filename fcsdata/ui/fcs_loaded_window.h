#pragma once

// The small tool window of a layout that lists the data files its manager holds, each with
// a change mark and its reference count. Its list is a drag source: a page or page object of
// the same layout that takes the drop asks the window for the selected files' names, the
// drag itself carries no names.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QListWidget;
class Tfcs;
class TfcsManager;

class TFCSLoaded : public QWidget
{
    Q_OBJECT

public:
    // What the window reads from its layout.
    struct TLayoutLink
    {
        std::function<TfcsManager *()> Manager;
        // The file the layout names as current (may give nullptr).
        std::function<Tfcs *()> NamedCurrent;
        // The file the layout's data-file service reports as current (may give nullptr).
        std::function<Tfcs *()> ReportedCurrent;
        // The window was clicked or its list entered: the layout deselects its objects.
        std::function<void()> Activated;
        bool ShowDirectories = false;
    };

    // The type of the drag's data: a marker only.
    static const QString MimeType;

    // The window is a tool window of parent (the layout window) and deletes itself when closed.
    explicit TFCSLoaded(QWidget *parent = nullptr);
    ~TFCSLoaded() override;

    // Without a link the list stays empty.
    void SetLayoutLink(TLayoutLink link);
    void RefreshList();
    // Empties names and adds the full file name of every selected entry, in list order.
    void GetSelectedFileNames(QStringList &names) const;
    // The file of the first selected entry, or nullptr.
    Tfcs *SelectedFcs() const;
    QListWidget *List() const { return m_list; }

    // The selected names when source is the list of such a window whose parent is layout;
    // empty otherwise.
    static QStringList DragSourceNames(const QObject *source, const QWidget *layout);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BringForward();

    TLayoutLink m_link;
    QListWidget *m_list = nullptr;
    std::vector<Tfcs *> m_files; // per entry
    QStringList m_names;         // full file names, per entry
};
