#pragma once

// The windows' side of each kind of page object, by the class code the model's class factory
// gives the kind: the editor shown over an object edited in place, its format dialog, the
// icon of its kind and the tool that inserts one. Filled once at start-up, right after the
// class factory, in one place (the application's start-up); every code it holds must be a
// code of the factory.

#include <QIcon>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QObject;
class QWidget;
class tMyClassFactory;

class TPageObjectUiRegistry
{
public:
    // An editor over the object while it is edited in place (parented to parent), or nullptr
    // when the object takes the mouse and keys itself.
    using TInPlaceEditor = std::function<QWidget *(QObject *object, QWidget *parent)>;
    // The object's format dialog; true when the user changed the object.
    using TFormatDialog = std::function<bool(QObject *object, QWidget *parent)>;

    struct TEntry
    {
        QString Name; // the kind as the windows name it ("2D Plot", "Picture", ...)
        QIcon Icon;
        TInPlaceEditor InPlaceEditor;
        TFormatDialog FormatDialog;
        // The tools that insert one: each with its caption and the byte the insert-tool
        // query answers while it is chosen (the 2D plot has one tool per plot kind).
        struct TInsertTool
        {
            QString Caption;
            uint8_t Kind = 0;
        };
        QList<TInsertTool> InsertTools;
    };

    // A code outside 1..15 or one registered already raises.
    void Register(uint8_t code, TEntry entry);
    // nullptr for a code not registered.
    const TEntry *Find(uint8_t code) const;
    QList<uint8_t> Codes() const;
    // The code whose insert tool answers kind, when one does.
    std::optional<uint8_t> CodeOfInsertTool(uint8_t kind) const;

    // Raises "The windows know class code <n>, which the class factory does not" for the first
    // code the factory has not registered.
    void CheckAgainst(const tMyClassFactory &factory) const;

private:
    std::array<std::optional<TEntry>, 16> m_entries;
};
