#pragma once

// The picture object: a bitmap, JPEG picture, icon or metafile shown stretched over its
// container. The picture is either embedded in the layout or linked to its file, which is read
// again whenever the layout is loaded (and never written to).
//
// Stored form: Tcoreform's stream, the published ImageOptions ("ImageOptions.StoreAsLink"),
// then two extras, both written always:
//   "StoredImage"     the nested component stream of a TImage whose Picture holds the picture
//                     when it is embedded and nothing when it is linked;
//   "StoredFileName"  the linked file's name when StoreAsLink is set, otherwise "".
// A linked file that is missing or cannot be read leaves an empty picture and keeps its name
// (saved again as it was), with one warning; the rest of the layout loads.

#include "document/core_form.h"
#include "document/page_object_roles.h"
#include "document/popup_menu_model.h"
#include "foundation/picture.h"
#include "foundation/undo.h"
#include "pageobjects/image_options.h"

#include <QPointer>
#include <memory>

class ISizeFormatDialog;

// The image component of the "StoredImage" stream: its one published property is the picture.
class TImage : public IStreamPersistent
{
public:
    TPicture Picture;

    QString ClassName() const override { return QStringLiteral("TImage"); }
    void WriteProperties(TWriter &writer) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
};

class TImageCoreForm : public Tcoreform, public IPictureSetup, public IPopupMenuSource
{
    Q_OBJECT

public:
    TImageCoreForm();
    ~TImageCoreForm() override;

    // ---- the picture ---------------------------------------------------------------------
    const TPicture &Picture() const { return m_picture; }
    // What the object shows: the picture as of the last rebuild.
    const TPicture &ShownPicture() const { return m_shown; }
    // Copies the picture and updates.
    void SetPicture(const TPicture &picture);
    // The file the picture was last loaded from; empty when embedded.
    const QString &LinkedFileName() const { return m_linkedFileName; }

    TImageOptions &ImageOptions() { return m_imageOptions; }
    const TImageOptions &ImageOptions() const { return m_imageOptions; }
    void SetImageOptions(const TImageOptions &options) { m_imageOptions.Assign(options); }

    // ---- IPictureSetup -------------------------------------------------------------------
    // Remembers the name as the linked file name; with a name, loads the picture from the
    // file (its extension naming the kind) and SetPictures it. A file that is no picture of
    // its kind gives "Cannot load <name> because it is an unrecognized graphic format" and
    // leaves the picture unchanged (false); so does one that cannot be read.
    bool LoadPictureFile(const QString &fileName) override;
    TPoint PictureSize() const override;
    // The storage choice of the insert dialog.
    void SetStoreAsLink(bool link) override { m_imageOptions.StoreAsLink = link; }

    // ---- commands ------------------------------------------------------------------------
    // "Format": the Size dialog over copies of the options; OK records "Format Image".
    // False when nothing changed (Cancel, or no dialog installed).
    bool Format1Click();
    // "Refresh": shows the picture again (a linked file is not read again).
    void Refresh1Click() { UpdateContents(); }
    // The dialog's Preview: takes its options and redraws. sender must be the dialog shown
    // ("Invalid sender passed to previewFormatChange").
    void previewFormatChange(const ISizeFormatDialog *sender);

    // ---- IPopupMenuSource ----------------------------------------------------------------
    bool GetPopupMenu() const override { return true; }
    TPopupMenu PopupMenu() override;

    // ---- Tcoreform -----------------------------------------------------------------------
    QString GetObjectTypeName() const override { return QStringLiteral("Picture"); }
    QString GetSelectedObjectsText() const override { return QStringLiteral("picture"); }
    void RebuildContents() override;
    void AfterLoading(bool pasted) override;
    bool ContaineeHide(bool ask, TundoCollection *undo) override;

    QString ClassName() const override { return QStringLiteral("TImageCoreForm"); }
    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
    void DefineProperties(TFiler &filer) override;

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override;

private:
    // The linked file read while a layout loads: a missing or unreadable file leaves an
    // empty picture with one warning.
    void LoadLinkedFile(const QString &fileName);
    void ReportUnrecognized(const QString &fileName) const;

    TPicture m_picture;
    TPicture m_shown;
    QString m_linkedFileName;
    TImageOptions m_imageOptions;
    bool m_previewed = false;
    const ISizeFormatDialog *m_shownDialog = nullptr;
    // While a stream is read.
    std::unique_ptr<TImage> m_streamImage;
    QString m_streamFileName;
};

// "Format Image": a picture's options and its container's options as they were.
class tUndoFormatImage : public TUndoableItem
{
public:
    tUndoFormatImage();
    ~tUndoFormatImage() override;
    // Copies the object's picture options and its container's options now.
    void SetImage(TImageCoreForm &image);
    // Copies all three from another item of this class.
    void Store(const tUndoFormatImage &other);
    void Undo() override;
    QString ClassName() const override { return QStringLiteral("tUndoFormatImage"); }

private:
    QPointer<TImageCoreForm> m_image;
    TImageOptions m_imageOptions;
    std::unique_ptr<TContainerOptions> m_containerOptions;
};
