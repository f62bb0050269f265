#pragma once

// "Load Layout": chooses a layout file to open. For the layout selected in the list it shows,
// without opening it, the page, histogram and 2D plot counts and the save options from the
// file's summary, and a preview of its pages from the pictures the file stores.
//
// Used by the main window's File > Open:
//   TLoadLayoutForm dialog(this);
//   dialog.SetFolder(lastFolder);
//   if (dialog.Execute())
//       open(dialog.FileName());

#include "foundation/metafile_list.h"
#include "foundation/options/save_layout_options.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TFileDialogFrame;
class TFrmLayoutSaveOptions;
class TPageChangeFrame;
class TPicturePreview;

class TLoadLayoutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLoadLayoutForm(QWidget *parent = nullptr);
    ~TLoadLayoutForm() override;

    // Shows the dialog modally; true when closed with "Load".
    bool Execute();
    // The list shows that folder (an empty path keeps the home folder shown at creation).
    void SetFolder(const QString &folder);
    // The file chosen when "Load" was pressed.
    QString FileName() const { return m_fileName; }

    // "Load": closes the dialog when the chosen file exists; otherwise keeps it open and
    // says why.
    void LoadClicked();
    // Shows what the layout at path holds; anything that is not a readable layout, and an
    // empty path, clears the information. Nothing is reported while browsing.
    void ShowLayoutInfo(const QString &path);

    TFileDialogFrame *Frame() const { return m_frame; }
    TPageChangeFrame *SlideChanger() const { return m_slideChanger; }
    // The pictures of the selected layout, the master page's first.
    const tMetaFileList &Pictures() const { return m_pictures; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void PlaceControls();
    void ClearInfo();
    void ShowPreview(bool on);
    // The navigation frame's callback: picture n is page n; the master page is never shown.
    int32_t ShowPicture(int32_t n);
    bool PreviewVisible() const;

    TFileDialogFrame *m_frame = nullptr;
    QWidget *m_left = nullptr;
    QGroupBox *m_info = nullptr;
    QLabel *m_pages = nullptr;
    QLabel *m_hists = nullptr;
    QLabel *m_dots = nullptr;
    TFrmLayoutSaveOptions *m_optionsFrame = nullptr;
    QCheckBox *m_preview = nullptr;
    QPushButton *m_load = nullptr;
    TPicturePreview *m_image = nullptr;
    TPageChangeFrame *m_slideChanger = nullptr;

    tMetaFileList m_pictures;
    tSaveLayoutOptions m_options; // what the selected layout was saved with
    QString m_fileName;
};
