/*
 * Fills and copies single shapes and keeps them in an owning list, indexed from 0 in the order of
 * adding.
 */
#include "document/draw_instruction.h"

#include "foundation/typed_lists.h"

void tDrawInstruction::SetRectangle(const TDblPoint &first, const TDblPoint &second)
{
    Kind = di_Rectangle;
    Points = {first, second};
}

void tDrawInstruction::Assign(const tIntPersistent &source)
{
    // Checked before either field is written, so a wrong source leaves this shape unchanged.
    const auto &other = AssignSourceAs<tDrawInstruction>(source, "invalid assign to tDrawInstruction");
    Kind = other.Kind;
    Points = other.Points;
}

tDrawInstruction &tDrawInstructionList::GetInstruction(int index) const
{
    if (index < 0 || index >= Count())
        throw E_ListIndex(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *m_items[std::size_t(index)];
}

int tDrawInstructionList::AddInstruction(std::unique_ptr<tDrawInstruction> instruction)
{
    // The pointer must not be null, because GetInstruction dereferences the entry unchecked.
    m_items.push_back(std::move(instruction));
    return Count() - 1;
}
