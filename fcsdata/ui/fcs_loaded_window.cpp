/*
 * Lists a manager's data files in a small tool window and serves as the source side when they are
 * dragged into a layout. RefreshList reads the manager through the layout link and rebuilds the
 * list rows, the file pointers and the full names in step, so one row number finds the same file
 * in all three. It runs when the link is set and when the window becomes active. On a drop,
 * DragSourceNames works back from the drag's source object to its window and reads the selected
 * names there.
 */
#include "fcsdata/ui/fcs_loaded_window.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/display_names.h"

#include <QDrag>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

const QString TFCSLoaded::MimeType = QStringLiteral("application/x-cytoquill-files-in-memory");

namespace {

// Starts drags that carry only the marker; the target asks the window for the names.
class TLoadedList final : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    void startDrag(Qt::DropActions) override
    {
        if (selectedItems().isEmpty())
            return;
        auto *data = new QMimeData;
        data->setData(TFCSLoaded::MimeType, QByteArray());
        // Makes the list the drag's source object, which DragSourceNames needs to find its way
        // back to the window.
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
};

} // namespace

TFCSLoaded::TFCSLoaded(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FCSLoaded"));
    setWindowTitle(QStringLiteral("FCS files in memory"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TLoadedList(this);
    m_list->setObjectName(QStringLiteral("lstFiles"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    // Clicks on entries arrive at the viewport while focus arrives at the list itself, so
    // eventFilter has to watch both.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        // Offered as entries of their own, without an action of their own.
        menu.addAction(QStringLiteral("Locked"))->setEnabled(false);
        menu.addAction(QStringLiteral("Close"))->setEnabled(false);
        menu.exec(m_list->viewport()->mapToGlobal(pos));
    });
    resize(311, 154);
}

TFCSLoaded::~TFCSLoaded() = default;

void TFCSLoaded::SetLayoutLink(TLayoutLink link)
{
    m_link = std::move(link);
    RefreshList();
}

void TFCSLoaded::RefreshList()
{
    m_list->clear();
    m_files.clear();
    m_names.clear();
    TfcsManager *manager = m_link.Manager ? m_link.Manager() : nullptr;
    if (!manager)
        return;
    for (int i = 0; i < manager->UsableCount(); ++i) {
        Tfcs *fcs = manager->UsableFcs(i);
        // A skipped null leaves no gap: rows count the entries added, so with index 1 null, index
        // 2 becomes row 1.
        if (!fcs)
            continue;
        // A changed file displayed as a.fcs with two references reads "a.fcs (modified) (2)". The
        // full name is kept apart in m_names because this text cannot be turned back into a path.
        QString text = displayFileName(fcs->FileName, m_link.ShowDirectories);
        if (fcs->Modified)
            text += QStringLiteral(" (modified)");
        text += QStringLiteral(" (") + QString::number(manager->RefCountOfFcs(fcs)) + u')';
        m_list->addItem(text);
        m_files.push_back(fcs);
        m_names << fcs->FileName;
    }
    // The reported file is asked for only when the layout names none.
    Tfcs *current = m_link.NamedCurrent ? m_link.NamedCurrent() : nullptr;
    if (!current && m_link.ReportedCurrent)
        current = m_link.ReportedCurrent();
    for (size_t i = 0; current && i < m_files.size(); ++i)
        if (m_files[i] == current) {
            m_list->setCurrentRow(int(i));
            break;
        }
    // With no current file, or one that is not listed, the first entry is selected, so a filled
    // list starts with a selection.
    if (m_list->selectedItems().isEmpty() && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TFCSLoaded::GetSelectedFileNames(QStringList &names) const
{
    names.clear();
    for (int i = 0; i < m_list->count() && i < m_names.size(); ++i)
        if (m_list->item(i)->isSelected())
            names << m_names[i];
}

Tfcs *TFCSLoaded::SelectedFcs() const
{
    for (int i = 0; i < m_list->count() && size_t(i) < m_files.size(); ++i)
        if (m_list->item(i)->isSelected())
            return m_files[size_t(i)];
    return nullptr;
}

QStringList TFCSLoaded::DragSourceNames(const QObject *source, const QWidget *layout)
{
    QStringList names;
    // TLoadedList is local to this source file, so the cast turns down any other list widget. The
    // parent test below then keeps apart the windows of different layouts; a null layout skips it.
    const auto *list = dynamic_cast<const TLoadedList *>(source);
    const auto *window = list ? qobject_cast<const TFCSLoaded *>(list->parentWidget()) : nullptr;
    if (window && (!layout || window->parentWidget() == layout))
        window->GetSelectedFileNames(names);
    return names;
}

void TFCSLoaded::BringForward()
{
    raise();
    if (m_link.Activated)
        m_link.Activated();
}

void TFCSLoaded::mousePressEvent(QMouseEvent *event)
{
    BringForward();
    QWidget::mousePressEvent(event);
}

bool TFCSLoaded::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_list && event->type() == QEvent::FocusIn) ||
        (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress))
        BringForward();
    return QWidget::eventFilter(watched, event);
}

void TFCSLoaded::changeEvent(QEvent *event)
{
    // The list gets no notice of changes in the manager, so it is rebuilt when the user turns to
    // the window. The event also comes when activation is lost, hence the second test. The rebuild
    // sets the selection anew from the layout's current file.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshList();
    QWidget::changeEvent(event);
}
