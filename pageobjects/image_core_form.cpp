/*
 * Loads, stores, paints and formats a picture that is either embedded or linked to a file. Loading
 * changes m_picture, while painting uses m_shown, a copy taken at a rebuild, so each change of
 * picture ends in UpdateContents. Stream reading parks its values in m_streamImage and
 * m_streamFileName until AfterLoading picks the one that StoreAsLink calls for. Formatting takes a
 * snapshot in a tUndoFormatImage before the dialog opens; that snapshot serves both to roll back a
 * preview and to fill the undo item after OK.
 */
#include "pageobjects/image_core_form.h"

#include "document/container.h"
#include "document/picture_file.h"
#include "foundation/layout_interfaces.h"
#include "pageobjects/size_format_dialog.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QPainter>

namespace
{
const QString kErrorCaption = QStringLiteral("Error");

// The function-local static is built on first use, so a factory can be installed without depending
// on the initialisation order of other globals. It stays empty until then, which
// HasSizeFormatDialog and MakeSizeFormatDialog test.
TSizeFormatDialogFactory &SizeFactory()
{
    static TSizeFormatDialogFactory factory;
    return factory;
}
} // namespace

// ---- the size dialog's factory ---------------------------------------------------------------

void SetSizeFormatDialogFactory(TSizeFormatDialogFactory factory)
{
    SizeFactory() = std::move(factory);
}

std::unique_ptr<ISizeFormatDialog> MakeSizeFormatDialog(uint8_t classCode)
{
    return SizeFactory() ? SizeFactory()(classCode) : nullptr;
}

bool HasSizeFormatDialog()
{
    return bool(SizeFactory());
}

// ---- TImageOptions ---------------------------------------------------------------------------

void TImageOptions::Assign(const IStreamPersistent &source)
{
    const auto *other = dynamic_cast<const TImageOptions *>(&source);
    // A source of another class gives a null pointer here and raises before anything is copied.
    if (!other)
        throw Exception(QStringLiteral("invalid assign to tImageOptions"));
    StoreAsLink = other->StoreAsLink;
}

void TImageOptions::WriteProperties(TWriter &writer)
{
    writer.WriteBooleanProperty(QStringLiteral("StoreAsLink"), StoreAsLink);
}

bool TImageOptions::ReadProperty(const QString &name, TReader &reader)
{
    if (name != QLatin1String("StoreAsLink"))
        return false;
    StoreAsLink = reader.ReadBoolean();
    return true;
}

// ---- TImage ----------------------------------------------------------------------------------

void TImage::WriteProperties(TWriter &writer)
{
    WriteOwnedProperties(writer, QStringLiteral("Picture"), Picture);
}

IStreamPersistent *TImage::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("Picture") ? &Picture : nullptr;
}

// ---- TImageCoreForm --------------------------------------------------------------------------

TImageCoreForm::TImageCoreForm() : Tcoreform(ct_picture)
{
    m_imageOptions.SetDefaults();
}

TImageCoreForm::~TImageCoreForm() = default;

void TImageCoreForm::SetPicture(const TPicture &picture)
{
    m_picture = picture;
    UpdateContents();
}

void TImageCoreForm::ReportUnrecognized(const QString &fileName) const
{
    Notifier().Error(kErrorCaption, QStringLiteral("Cannot load ") + fileName +
                                        QStringLiteral(" because it is an unrecognized graphic format"));
}

bool TImageCoreForm::LoadPictureFile(const QString &fileName)
{
    // The name is taken over before the file is tried, so it stays set even when the load fails.
    // An empty name just drops the link: the current picture is kept and the call counts as a
    // success.
    m_linkedFileName = fileName;
    if (fileName.isEmpty())
        return true;
    // Reading into a local keeps m_picture intact if the file turns out to be unreadable.
    TPicture loaded;
    QString reason;
    if (!LoadPictureFileInto(fileName, loaded, reason)) {
        ReportUnrecognized(fileName);
        return false;
    }
    SetPicture(loaded);
    return true;
}

void TImageCoreForm::LoadLinkedFile(const QString &fileName)
{
    m_linkedFileName = fileName;
    // Unlike LoadPictureFile, this drops the old picture first, so every failing path below ends
    // with an empty one while the file name is kept for the next save.
    m_picture.Clear();
    if (fileName.isEmpty()) {
        UpdateContents();
        return;
    }
    TPicture loaded;
    QString reason;
    if (LoadPictureFileInto(fileName, loaded, reason)) {
        m_picture = loaded;
    } else if (reason.isEmpty()) {
        // An empty reason is reported as an unknown format; otherwise the reason is quoted in a
        // warning. Neither raises, so loading goes on.
        ReportUnrecognized(fileName);
    } else {
        Notifier().Warning(QStringLiteral("Warning"),
                           QStringLiteral("Cannot read the linked picture ") + fileName + QStringLiteral(" because ") +
                               reason);
    }
    UpdateContents();
}

TPoint TImageCoreForm::PictureSize() const
{
    return {m_picture.Width(), m_picture.Height()};
}

void TImageCoreForm::RebuildContents()
{
    Tcoreform::RebuildContents();
    // DrawToMetafile paints this copy, so a change to m_picture stays invisible until the next
    // rebuild.
    m_shown = m_picture;
}

void TImageCoreForm::DrawToMetafile(QPainter &painter, TDrawParam)
{
    m_shown.Draw(painter, QRect(0, 0, Width(), Height()));
}

void TImageCoreForm::AfterLoading(bool)
{
    // The choice waits until the stream has been read, when StoreAsLink, the nested image and the
    // file name are all available whatever their order. A linked picture ignores any embedded
    // image, and an embedded one ignores the stored name.
    if (m_imageOptions.StoreAsLink) {
        LoadLinkedFile(m_streamFileName);
    } else {
        m_linkedFileName.clear();
        if (m_streamImage)
            m_picture = m_streamImage->Picture;
        UpdateContents();
    }
    // The parked values are needed for one load only; dropping them frees the second copy of the
    // picture.
    m_streamImage.reset();
    m_streamFileName.clear();
}

bool TImageCoreForm::ContaineeHide(bool, TundoCollection *)
{
    // Hides at once without asking or recording an undo step, and never refuses.
    SetVisible(false);
    return true;
}

// ---- the stream ------------------------------------------------------------------------------

void TImageCoreForm::WriteProperties(TWriter &writer)
{
    Tcoreform::WriteProperties(writer);
    WriteOwnedProperties(writer, QStringLiteral("ImageOptions"), m_imageOptions);
}

bool TImageCoreForm::ReadProperty(const QString &name, TReader &reader)
{
    return Tcoreform::ReadProperty(name, reader);
}

IStreamPersistent *TImageCoreForm::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("ImageOptions"))
        return &m_imageOptions;
    return Tcoreform::OwnedPersistent(propertyName);
}

void TImageCoreForm::DefineProperties(TFiler &filer)
{
    Tcoreform::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("StoredImage"),
        [this](TReader &reader) {
            // The image is read into a local and moved over only when complete, so an exception
            // while reading leaves m_streamImage as it was.
            auto image = std::make_unique<TImage>();
            ReadComponentInto(reader, *image);
            m_streamImage = std::move(image);
        },
        [this](TWriter &writer) {
            TImage image;
            if (!m_imageOptions.StoreAsLink)
                image.Picture = m_picture;
            WriteComponent(writer, image);
        },
        true);
    filer.DefineProperty(
        QStringLiteral("StoredFileName"), [this](TReader &reader) { m_streamFileName = reader.ReadString(); },
        [this](TWriter &writer) { writer.WriteString(m_imageOptions.StoreAsLink ? m_linkedFileName : QString()); },
        true);
}

// ---- the pop-up menu and Format --------------------------------------------------------------

TPopupMenu TImageCoreForm::PopupMenu()
{
    IBaseLayout *layout = GetNewChild();
    // Fetched from the layout only when the object has no user options yet, so existing ones are
    // not replaced.
    if (layout && !UserOptions())
        SetUserOptions(layout->GetUserOptions());
    IBaseLayout::TEditMenuState edit;
    if (layout)
        layout->UpdateEditMenu(edit);
    // Wraps a layout method as a menu action. The lambda holds the plain layout pointer, so the
    // menu must not be used after the layout is gone; without a layout the action does nothing.
    const auto command = [layout](void (IBaseLayout::*run)()) {
        return [layout, run] {
            if (layout)
                (layout->*run)();
        };
    };
    TPopupMenu menu;
    menu << TPopupEntry{QStringLiteral("Format"), false, HasSizeFormatDialog(), true, [this] { Format1Click(); }, {}};
    menu << TPopupEntry{QStringLiteral("Refresh"), false, true, true, [this] { Refresh1Click(); }, {}};
    menu << TPopupEntry{};
    menu << TPopupEntry{QStringLiteral("Cut"), false, edit.Cut, true, command(&IBaseLayout::mniEditCutClick), {}};
    menu << TPopupEntry{QStringLiteral("Copy"), false, edit.Copy, true, command(&IBaseLayout::mniEditCopyClick), {}};
    menu << TPopupEntry{QStringLiteral("Paste"), false, edit.Paste, true, command(&IBaseLayout::mniEditPasteClick), {}};
    menu << TPopupEntry{QStringLiteral("Duplicate"), false, edit.Duplicate, true,
                        command(&IBaseLayout::mniEditDupClick), {}};
    return menu;
}

bool TImageCoreForm::Format1Click()
{
    std::unique_ptr<ISizeFormatDialog> dialog = MakeSizeFormatDialog(ct_picture);
    if (!dialog)
        return false;
    // The dialog edits copies, so its choices reach the object only through a preview or OK.
    dialog->ImageOptions = std::make_unique<TImageOptions>();
    dialog->ImageOptions->Assign(m_imageOptions);
    dialog->UnzoomedWidth = GetOrigWidth();
    dialog->UnzoomedHeight = GetOrigHeight();
    dialog->Zoom = Getzoom();
    dialog->Width = Width();
    dialog->Height = Height();
    IContainer *container = GetContainer();
    if (container) {
        dialog->ContainerOptions = std::make_unique<TContainerOptions>();
        dialog->ContainerOptions->Assign(container->GetContainerOptions());
    }
    const ISizeFormatDialog *shown = dialog.get();
    // The callback belongs to the dialog itself, so it captures a plain pointer rather than
    // ownership.
    dialog->FormatPreview = [this, shown] { previewFormatChange(shown); };
    m_previewed = false;
    // Must be set before Execute, because previewFormatChange rejects any sender other than this
    // one.
    m_shownDialog = shown;
    tUndoFormatImage recorded;
    // Taken before the dialog can preview anything, so it holds the state the user started from.
    recorded.SetImage(*this);

    bool ok = false;
    try {
        ok = dialog->Execute();
    } catch (...) {
        // Cleared first, since the dialog is destroyed as the exception leaves this method. An
        // applied preview is then rolled back before the exception is passed on.
        m_shownDialog = nullptr;
        if (m_previewed)
            recorded.Undo();
        m_previewed = false;
        throw;
    }
    m_shownDialog = nullptr;
    if (ok) {
        auto item = std::make_unique<tUndoFormatImage>();
        // Copies the early snapshot instead of reading the object again, because a preview may
        // already have changed it. If StoreAsLink was false and a preview set it to true, the item
        // still holds false and an undo restores that.
        item->Store(recorded);
        if (dialog->ImageOptions)
            m_imageOptions.Assign(*dialog->ImageOptions);
        if (container && dialog->ContainerOptions)
            container->SetContainerOptions(*dialog->ContainerOptions);
        IBaseLayout *layout = GetNewChild();
        // Without a layout or undo manager the item is simply discarded and the change stands.
        if (TUndoManager *manager = layout ? layout->GetUndoManager() : nullptr)
            manager->AddItem(std::move(item));
        UpdateContents();
    } else if (m_previewed) {
        recorded.Undo();
    }
    m_previewed = false;
    return ok;
}

void TImageCoreForm::previewFormatChange(const ISizeFormatDialog *sender)
{
    // The null test matters because m_shownDialog is also null while no dialog is shown, and a
    // null sender would otherwise match it.
    if (!sender || sender != m_shownDialog)
        throw Exception(QStringLiteral("Invalid sender passed to previewFormatChange"));
    m_previewed = true;
    if (sender->ImageOptions)
        m_imageOptions.Assign(*sender->ImageOptions);
    if (IContainer *container = GetContainer(); container && sender->ContainerOptions)
        container->SetContainerOptions(*sender->ContainerOptions);
    UpdateContents();
}

// ---- tUndoFormatImage ------------------------------------------------------------------------

tUndoFormatImage::tUndoFormatImage() : TUndoableItem(QStringLiteral("Format Image")) {}

tUndoFormatImage::~tUndoFormatImage() = default;

void tUndoFormatImage::SetImage(TImageCoreForm &image)
{
    m_image = &image;
    m_imageOptions.Assign(image.ImageOptions());
    // Clears options left from an earlier call, so an image without a container records none.
    m_containerOptions.reset();
    if (IContainer *container = image.GetContainer()) {
        m_containerOptions = std::make_unique<TContainerOptions>();
        m_containerOptions->Assign(container->GetContainerOptions());
    }
}

void tUndoFormatImage::Store(const tUndoFormatImage &other)
{
    m_image = other.m_image;
    m_imageOptions.Assign(other.m_imageOptions);
    m_containerOptions.reset();
    if (other.m_containerOptions) {
        m_containerOptions = std::make_unique<TContainerOptions>();
        m_containerOptions->Assign(*other.m_containerOptions);
    }
    PageIndex = other.PageIndex;
}

void tUndoFormatImage::Undo()
{
    // m_image is a QPointer and turns null when the picture object is destroyed, which is caught
    // here instead of being dereferenced.
    if (!m_image)
        throw Exception(QStringLiteral("The picture of this change no longer exists"));
    m_image->SetImageOptions(m_imageOptions);
    // Container options are restored only if there was a container when they were recorded and
    // there is one now; the image options are restored either way.
    if (IContainer *container = m_image->GetContainer(); container && m_containerOptions)
        container->SetContainerOptions(*m_containerOptions);
    m_image->UpdateContents();
}
