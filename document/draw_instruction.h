#pragma once

// The shapes a rubber band is drawn with. Points are fractions of the outline's rectangle:
// 0 is its left or top edge, 1 its right or bottom edge, so one list of shapes serves every
// size.

#include "foundation/int_persistent.h"
#include "foundation/shared_types.h"

#include <memory>
#include <vector>

class tDrawInstruction : public tIntPersistent
{
public:
    // Kind: 0 move the pen to Points[0], 1 draw a line to Points[0], 2 the closed outline of
    // the rectangle spanned by Points[0] and Points[1], 3 the ellipse in that rectangle.
    enum : uint8_t { di_MoveTo = 0, di_LineTo = 1, di_Rectangle = 2, di_Ellipse = 3 };

    uint8_t Kind = di_MoveTo;
    tDblPointArr Points;

    // Kind 2 with the two corners.
    void SetRectangle(const TDblPoint &first, const TDblPoint &second);

    // Only from a tDrawInstruction; anything else raises "invalid assign to tDrawInstruction".
    void Assign(const tIntPersistent &source) override;
    bool operator==(const tDrawInstruction &other) const { return Kind == other.Kind && Points == other.Points; }

    QString ClassName() const override { return QStringLiteral("tDrawInstruction"); }
};

// An owning list of shapes.
class tDrawInstructionList
{
public:
    int Count() const { return int(m_items.size()); }
    // Raises E_ListIndex outside the list.
    tDrawInstruction &GetInstruction(int index) const;
    // Appends and returns the index.
    int AddInstruction(std::unique_ptr<tDrawInstruction> instruction);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<tDrawInstruction>> m_items;
};
