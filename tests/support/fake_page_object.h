#pragma once

// A page object for tests of the document: it has the class code it was made with, paints a
// rectangle filled with its colour over its whole frame, counts what the page-object
// protocol asks of it, and streams one extra property of its own ("FakeColor").

#include "document/class_factory.h"
#include "document/core_form.h"
#include "foundation/broadcast.h"
#include "foundation/undo.h"

#include <QColor>
#include <QPainter>

class FakePageObject : public Tcoreform
{
public:
    explicit FakePageObject(uint8_t code) : Tcoreform(code) {}

    // What ApplyDroppedFiles records: an item that does nothing.
    class DropItem : public TUndoableItem
    {
    public:
        DropItem() : TUndoableItem(QStringLiteral("drop")) {}
        void Undo() override {}
    };

    QString ClassName() const override { return QStringLiteral("TFakeForm%1").arg(GetClassCode()); }

    void RebuildContents() override
    {
        ++rebuilds;
        Tcoreform::RebuildContents();
    }
    bool GetPopupMenu() const override { return hasPopupMenu; }
    bool ContaineeHide(bool, TundoCollection *) override { return agreesToClose; }
    void ContaineeMouseDown(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) override
    {
        ++mouseDowns;
        lastPress = {x, y};
        lastButton = button;
    }

    void OnBroadcastMsg(tBroadcastMsg &message) override { broadcasts.append(message.Kind); }

    void DefineProperties(TFiler &filer) override
    {
        Tcoreform::DefineProperties(filer);
        filer.DefineProperty(
            QStringLiteral("FakeColor"), [this](TReader &r) { color = int32_t(r.ReadInt32()); },
            [this](TWriter &w) { w.WriteInteger(color); }, true);
    }

    int rebuilds = 0;
    int drawings = 0;
    int updates = 0;
    int mouseDowns = 0;
    TPoint lastPress;
    Qt::MouseButton lastButton = Qt::NoButton;
    QList<TDrawParam> drawnFor;
    // The kinds of the broadcast messages received, in order.
    QList<int32_t> broadcasts;

    TColor color = 0x0000FF; // red, stored as 0x00BBGGRR
    // false: the picture stays empty (the container's background shows).
    bool paints = true;
    bool drawParamDependent = false;
    bool hasPopupMenu = false;
    bool agreesToClose = true;
    int dragAction = 3;
    // How many items ApplyDroppedFiles adds to its undo collection.
    int itemsPerDrop = 0;
    QStringList droppedNames;

protected:
    void DrawToMetafile(QPainter &painter, TDrawParam drawParam) override
    {
        ++drawings;
        drawnFor.append(drawParam);
        if (paints)
            painter.fillRect(QRect(0, 0, Width(), Height()), QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
    bool IsDrawParamDependent() const override { return drawParamDependent; }
    void PrepareUpdate() override { ++updates; }
    int GetDragAction() const override { return dragAction; }
    void ApplyDroppedFiles(const QStringList &names, int, TundoCollection *undo) override
    {
        droppedNames = names;
        for (int i = 0; i < itemsPerDrop; ++i)
            undo->Items.AddItem(std::make_unique<DropItem>());
    }
};

// Registers a FakePageObject under every page-object code (1-3, 7-11, 13, 15), each class
// test matching only the fakes of its own code.
inline void RegisterFakePageObjects(tMyClassFactory &factory)
{
    for (uint8_t code : {1, 2, 3, 7, 8, 9, 10, 11, 13, 15})
        factory.Register(
            code, QStringLiteral("TFakeForm%1").arg(code),
            [code](const tMyClassFactory &, const TObjectOwner &) { return std::make_unique<FakePageObject>(code); },
            [code](const IStreamAble &object) {
                const auto *fake = dynamic_cast<const FakePageObject *>(&object);
                return fake && fake->GetClassCode() == code;
            });
}
