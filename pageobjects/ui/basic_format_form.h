#pragma once

// The format dialog of the page objects that are not plots (statistics tables, the event
// grid, pictures, text boxes): "Size" and "Background" pages, OK, Cancel and "Preview". The
// dialog edits working copies only; the object that opened it reads them afterwards and
// commits them itself. Only the page shown has its frame.

#include "document/container_options.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QPushButton;
class QTabWidget;
class TFrmImgOptionsSize;

class TBasicFormatForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBasicFormatForm(QWidget *parent = nullptr);
    ~TBasicFormatForm() override;

    // --- inputs, set before Execute -------------------------------------------------------
    int32_t OrigWidth = 0, OrigHeight = 0;       // the object's unzoomed size in pixels
    int32_t CurrentWidth = 0, CurrentHeight = 0; // its size now
    int32_t Zoom = 100;                          // percent
    // The five sizes above from a format request (its UnzoomedWidth/Height, Width/Height, Zoom).
    template <class Request>
    void TakeSizes(const Request &request)
    {
        OrigWidth = request.UnzoomedWidth;
        OrigHeight = request.UnzoomedHeight;
        CurrentWidth = request.Width;
        CurrentHeight = request.Height;
        Zoom = request.Zoom;
    }
    // Copies the options into ContainerOptions; the Size page is shown only after this.
    void SetContainerOptions(const TContainerOptions &options);
    void SetShowBackground(bool show);
    // Run by "Preview"; the dialog is its argument.
    std::function<void(TBasicFormatForm &)> FormatPreview;

    // The working copy, read by the opener after Execute.
    TContainerOptions ContainerOptions;

    // Shows the dialog modally; true when it closed with OK.
    bool Execute();
    // The same pages shown without a modal loop (tests drive the dialog through it).
    void Open();

    // OK and Preview become enabled: the change event of every page.
    void EnableApply();
    // "Preview": raises "FormatPreview event has not been assigned" without an event.
    void Preview();

    QTabWidget *PageControl1;
    QWidget *tabSize, *tabBackround;
    QPushButton *btnOk, *btnCancel, *btnPreview;

    // The frame of the page shown, or nullptr.
    QWidget *PageFrame() const { return m_pageFrame; }

protected:
    virtual void ShowPage(QWidget *page);
    virtual void HidePage(QWidget *page);
    virtual void PrepareTabs();

    // SetContainerOptions was called: the Size page is offered.
    bool HasContainerOptions() const { return m_optionsGiven; }
    // Puts a page's frame at (4, 4) of the page.
    void InstallFrame(QWidget *page, QWidget *frame);
    QWidget *m_pageFrame = nullptr;

private:
    void Start();
    // The dialog grows to its size hint when a page asks for more room.
    void GrowToFit();
    void PageChanged(int index);
    void OkClicked();

    bool m_optionsGiven = false;
    QWidget *m_shownPage = nullptr;
};

// The format dialog of the data-file text box: adds the page of its linked data files.
class TFormatFcsRichForm : public TBasicFormatForm
{
    Q_OBJECT

public:
    explicit TFormatFcsRichForm(QWidget *parent = nullptr);

    // Full names, each at its 1-based position in the box's list (0 for a name added in the
    // dialog). Copied.
    struct TFileEntry
    {
        QString name;
        int position = 0;
    };
    void SetFileList(const QList<TFileEntry> &files);
    // The list as the user left it.
    QList<TFileEntry> FileList() const;

    QWidget *tabFcs;

protected:
    void ShowPage(QWidget *page) override;

private:
    QStringList m_names; // edited by the page's frame
    QList<TFileEntry> m_given;
};
