/*
 * Lists one folder through a file system model shown by two views, a list and a detailed tree,
 * that share one selection. SetFolder is where every change of folder ends up, whether from the
 * combo, the up button or a double-click; it moves the model and both views and then signals. The
 * model reads folders in the background, so FolderChanged can come again once the contents are
 * there. A selected file and a typed name both end in m_chosenPath, and m_suppress keeps the
 * frame's own writes to the name edit from being taken for typing.
 */
#include "document/ui/file_dialog_frame.h"

#include <QSignalBlocker>

#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives one spelling per path so that folders can be compared as strings: "/srv/pages/../drafts/"
// becomes "/srv/drafts". A relative path is taken from the current directory.
QString CleanFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

TFileDialogFrame::TFileDialogFrame(QWidget *parent) : QWidget(parent)
{
    m_model = new QFileSystemModel(this);
    // AllDirs exempts folders from the name filters, so subfolders stay listed and can be entered
    // while only "*.cqy" files are shown.
    m_model->setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Files the filter does not match are left out, not greyed.
    m_model->setNameFilterDisables(false);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        // The model can report other folders than the listed one, for instance one left before its
        // reading ended; those must not set the flag.
        if (CleanFolder(path) == Folder()) {
            m_folderLoaded = true;
            emit FolderChanged(Folder());
        }
    });
    // The controls come first, since the calls below use them. The file type is applied explicitly
    // because the combo got its entries before its signal was connected.
    BuildControls();
    SetFileTypeIndex(0);
    SetViewStyle(vsList);
    SetFolder(QDir::homePath());
}

void TFileDialogFrame::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    m_folderCombo = new QComboBox(this);
    m_folderCombo->setObjectName(QStringLiteral("cmbFolder"));
    m_folderCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folderCombo->setMinimumContentsLength(24);
    connect(m_folderCombo, &QComboBox::activated, this, &TFileDialogFrame::FolderComboChosen);
    top->addWidget(m_folderCombo, 1);
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("btnUp"));
    up->setToolTip(QStringLiteral("Up One Level"));
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    connect(up, &QToolButton::clicked, this, &TFileDialogFrame::UpOneLevel);
    top->addWidget(up);
    top->addWidget(AddViewButton(QStringLiteral("Large Icons"), vsIcon));
    top->addWidget(AddViewButton(QStringLiteral("Small Icons"), vsSmallIcon));
    top->addWidget(AddViewButton(QStringLiteral("List"), vsList));
    top->addWidget(AddViewButton(QStringLiteral("Details"), vsReport));
    layout->addLayout(top);

    m_listView = new QListView(this);
    m_listView->setObjectName(QStringLiteral("lstShell"));
    m_listView->setModel(m_model);
    m_listView->setWrapping(true);
    m_listView->setResizeMode(QListView::Adjust);
    m_treeView = new QTreeView(this);
    m_treeView->setObjectName(QStringLiteral("tvShell"));
    // The model must be set before the shared selection: setModel gives a view a new selection
    // model and would undo the sharing.
    m_treeView->setModel(m_model);
    // One selection for both views, so that changing the view keeps the selected item.
    m_treeView->setSelectionModel(m_listView->selectionModel());
    m_treeView->setRootIsDecorated(false);
    // A double-click then opens a folder through Activated and does not also unfold it in place.
    m_treeView->setItemsExpandable(false);
    // Every column as wide as its contents, so that names are never cut; the view scrolls.
    m_treeView->header()->setStretchLastSection(false);
    m_treeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_listView),
                                    static_cast<QAbstractItemView *>(m_treeView)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::doubleClicked, this, &TFileDialogFrame::Activated);
    }
    // One connection serves both views because they share this selection model; a second one would
    // handle each change twice.
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { CurrentChanged(current); });
    m_views = new QStackedWidget(this);
    m_views->addWidget(m_listView);
    m_views->addWidget(m_treeView);
    m_views->setMinimumSize(420, 220);
    layout->addWidget(m_views, 1);

    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
    edtfilename = new QLineEdit(this);
    edtfilename->setObjectName(QStringLiteral("edtfilename"));
    connect(edtfilename, &QLineEdit::textChanged, this, &TFileDialogFrame::FileNameEdited);
    bottom->addWidget(edtfilename, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Show Files of Type"), this), 1, 0);
    cmbfiletypes = new QComboBox(this);
    cmbfiletypes->setObjectName(QStringLiteral("cmbfiletypes"));
    cmbfiletypes->addItems({QStringLiteral("Layout Files (*.cqy)"), QStringLiteral("All Files (*.*)")});
    connect(cmbfiletypes, &QComboBox::currentIndexChanged, this, &TFileDialogFrame::SetFileTypeIndex);
    bottom->addWidget(cmbfiletypes, 1, 1);
    bottom->setColumnStretch(1, 1);
    layout->addLayout(bottom);
}

QToolButton *TFileDialogFrame::AddViewButton(const QString &tip, int tag)
{
    // Indexed by the view style, so the order must follow TViewStyle: vsList, 2, takes the list
    // icon. The tag is not checked here.
    static const QStyle::StandardPixmap kIcons[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogInfoView,
                                                    QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView};
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnView%1").arg(tag));
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(kIcons[tag]));
    connect(button, &QToolButton::clicked, this, [this, tag] { SetViewStyle(tag); });
    return button;
}

QString TFileDialogFrame::Folder() const
{
    return CleanFolder(m_model->rootPath());
}

void TFileDialogFrame::SetFolder(const QString &folder)
{
    const QString clean = CleanFolder(folder);
    // A path that is not an existing folder is ignored: the list stays where it is and nothing is
    // emitted.
    if (!QFileInfo(clean).isDir())
        return;
    // Cleared before the model moves, so that the report of the new folder's loading is what sets
    // it again.
    m_folderLoaded = false;
    const QModelIndex root = m_model->setRootPath(clean);
    m_listView->setRootIndex(root);
    m_treeView->setRootIndex(root);
    m_listView->selectionModel()->clear();
    // Needs the model's new root, because the combo is filled from Folder().
    FillFolderCombo();
    emit FolderChanged(Folder());
    emit ItemSelected(QString());
}

void TFileDialogFrame::UpOneLevel()
{
    QDir folder(Folder());
    if (folder.cdUp())
        SetFolder(folder.absolutePath());
}

void TFileDialogFrame::FillFolderCombo()
{
    // The listed folder and every folder above it, the root first.
    QStringList chain;
    QDir dir(Folder());
    // The listed folder is added before the first cdUp, so the chain is never empty; cdUp fails at
    // the root and ends the loop. "/srv/pages" gives "/", "/srv" and "/srv/pages", and index 2 is
    // made current.
    do
        chain.prepend(dir.absolutePath());
    while (dir.cdUp());
    m_folderCombo->clear();
    // The text uses the platform's separators, while the item data keeps the plain path that
    // FolderComboChosen reads. Refilling emits no activated, so it does not lead back into
    // SetFolder.
    for (const QString &path : chain)
        m_folderCombo->addItem(m_model->iconProvider() ? m_model->iconProvider()->icon(QFileInfo(path)) : QIcon(),
                               QDir::toNativeSeparators(path), path);
    m_folderCombo->setCurrentIndex(int(chain.size()) - 1);
}

void TFileDialogFrame::FolderComboChosen(int index)
{
    SetFolder(m_folderCombo->itemData(index).toString());
}

void TFileDialogFrame::SetViewStyle(int style)
{
    if (style < vsIcon || style > vsReport)
        return;
    m_viewStyle = style;
    // Details only switches the page; the list view keeps its settings for the next time it is
    // shown.
    if (style == vsReport) {
        m_views->setCurrentWidget(m_treeView);
        return;
    }
    const bool large = style == vsIcon;
    // Comes before the other settings because a change of mode also adjusts the view properties
    // that were not set yet.
    m_listView->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    // "List" fills columns downwards and wraps to the next one; both icon styles fill rows from
    // left to right.
    m_listView->setFlow(style == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    m_listView->setWrapping(true);
    m_listView->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    m_listView->setGridSize(large ? QSize(96, 64) : QSize());
    m_listView->setMovement(QListView::Static);
    m_views->setCurrentWidget(m_listView);
}

int TFileDialogFrame::FileTypeIndex() const
{
    return cmbfiletypes->currentIndex();
}

void TFileDialogFrame::SetFileTypeIndex(int index)
{
    // The first call, made by the constructor, fills in the patterns of the two default entries.
    // They must stay in the combo's order, since one index serves both.
    if (m_typePatterns.isEmpty())
        m_typePatterns = {QStringList{QStringLiteral("*.cqy")}, QStringList{QStringLiteral("*")}};
    if (index < 0 || index >= m_typePatterns.size())
        return;
    if (cmbfiletypes->currentIndex() != index)
        cmbfiletypes->setCurrentIndex(index); // comes back here through the combo's signal
    // Going from 0 to 1, the nested call finds the combo already at 1 and sets the filters, and
    // this line then sets the same ones again. The comparison above is what ends the recursion.
    m_model->setNameFilters(m_typePatterns[index]);
}

void TFileDialogFrame::SetFileTypes(const QList<TFileType> &types)
{
    if (types.isEmpty())
        return;
    QList<QStringList> patterns;
    QStringList captions;
    for (const TFileType &type : types) {
        // Patterns are not trimmed, so a space after ";" becomes part of the next one. An empty
        // filter gives an empty list, with which the model shows every file.
        QStringList list = type.Filter.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, also one without an extension.
        for (QString &pattern : list)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        patterns << list;
        captions << type.Caption;
    }
    {
        // Clearing and refilling would otherwise call SetFileTypeIndex while m_typePatterns still
        // belongs to the old entries. That is also why the first filter is applied by hand below.
        const QSignalBlocker block(cmbfiletypes);
        cmbfiletypes->clear();
        cmbfiletypes->addItems(captions);
        cmbfiletypes->setCurrentIndex(0);
    }
    m_typePatterns = patterns;
    m_model->setNameFilters(m_typePatterns[0]);
}

void TFileDialogFrame::SetFileNameText(const QString &name)
{
    // setText calls FileNameEdited before it returns, so the flag has to surround exactly this
    // call. The chosen path stays as it was, and callers set it themselves.
    m_suppress = true;
    edtfilename->setText(name);
    m_suppress = false;
}

QString TFileDialogFrame::FileNameText() const
{
    return edtfilename->text();
}

QString TFileDialogFrame::SelectedPath() const
{
    // In the tree a selection can hold several columns of one row; they all lead to the same path,
    // so the first is enough.
    const QModelIndexList selected = m_listView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_model->filePath(selected.first());
}

void TFileDialogFrame::SelectPath(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    // The model also knows items outside the listed folder, so the parent is compared with the
    // root shown by the views.
    if (!index.isValid() || index.parent() != m_listView->rootIndex())
        return;
    CurrentView()->setCurrentIndex(index);
}

QAbstractItemView *TFileDialogFrame::CurrentView() const
{
    return m_viewStyle == vsReport ? static_cast<QAbstractItemView *>(m_treeView)
                                   : static_cast<QAbstractItemView *>(m_listView);
}

void TFileDialogFrame::CurrentChanged(const QModelIndex &current)
{
    const QString path = current.isValid() ? m_model->filePath(current) : QString();
    const QFileInfo info(path);
    // Selecting a folder, or nothing, changes neither the name edit nor the chosen path; only the
    // signal goes out.
    if (!path.isEmpty() && info.isFile()) {
        SetFileNameText(info.fileName());
        // Set here because the suppressed edit handler does not do it, and before the signal, so
        // that listeners already read the new path.
        m_chosenPath = QDir(Folder()).filePath(info.fileName());
    }
    emit ItemSelected(path);
}

void TFileDialogFrame::Activated(const QModelIndex &index)
{
    const QString path = m_model->filePath(index);
    const QFileInfo info(path);
    // An item that has vanished since it was listed is neither folder nor file, and nothing
    // happens.
    if (info.isDir())
        SetFolder(path);
    else if (info.isFile())
        emit FileActivated(path);
}

void TFileDialogFrame::FileNameEdited(const QString &text)
{
    if (m_suppress)
        return;
    // filePath returns an absolute name unchanged, so a full path can be typed as well. With
    // "/srv/pages" listed, "a.cqy" is looked up as "/srv/pages/a.cqy"; until such a file exists,
    // each edit leaves the chosen path empty.
    const QString candidate = QDir(Folder()).filePath(text);
    m_chosenPath = !text.isEmpty() && QFileInfo(candidate).isFile() ? candidate : QString();
}
