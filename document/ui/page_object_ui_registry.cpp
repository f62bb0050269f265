/*
 * Stores the entries in an array indexed by class code, whose slot 0 stays empty, and finds them
 * by code or by the kind of an insert tool.
 */
#include "document/ui/page_object_ui_registry.h"

#include "document/class_factory.h"
#include "platform/error.h"

void TPageObjectUiRegistry::Register(uint8_t code, TEntry entry)
{
    // Checked before the array is indexed, as it has 16 slots.
    if (code < 1 || code > 15)
        throw Exception(QStringLiteral("Invalid class code %1 for the windows of a page object").arg(code));
    if (m_entries[code])
        throw Exception(QStringLiteral("The windows of class code %1 are registered already").arg(code));
    m_entries[code] = std::move(entry);
}

const TPageObjectUiRegistry::TEntry *TPageObjectUiRegistry::Find(uint8_t code) const
{
    // The pointer leads into the registry's own array and is valid while the registry lives.
    return code < m_entries.size() && m_entries[code] ? &*m_entries[code] : nullptr;
}

QList<uint8_t> TPageObjectUiRegistry::Codes() const
{
    QList<uint8_t> codes;
    for (size_t code = 1; code < m_entries.size(); ++code)
        if (m_entries[code])
            codes.append(uint8_t(code));
    return codes;
}

std::optional<uint8_t> TPageObjectUiRegistry::CodeOfInsertTool(uint8_t kind) const
{
    // 0 is the default of TInsertTool::Kind, so a tool whose kind was not set is never matched.
    if (kind == 0)
        return std::nullopt;
    // Codes come in ascending order, so the lowest wins if two share a kind.
    for (uint8_t code : Codes())
        for (const TEntry::TInsertTool &tool : m_entries[code]->InsertTools)
            if (tool.Kind == kind)
                return code;
    return std::nullopt;
}

void TPageObjectUiRegistry::CheckAgainst(const tMyClassFactory &factory) const
{
    for (uint8_t code : Codes())
        if (!factory.IsRegistered(code))
            throw Exception(QStringLiteral("The windows know class code %1, which the class factory does not").arg(code));
}
