/*
 * Fills a combo box with colour swatches and keeps one invariant that the index arithmetic rests
 * on: the last entry opens the colour dialog, and the entries before it carry their colour as item
 * data. A colour set by code or returned by the dialog goes through SetColor, which inserts it
 * before that last entry if it is missing. A user's pick arrives in Choose through the activated
 * signal. Select changes the index with signals blocked and records it, so that a cancelled dialog
 * can go back to it.
 */
#include "platform/ui/color_combo.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace
{
constexpr int kColorRole = Qt::UserRole;

struct TNamedColor
{
    const char *name;
    int32_t color; // 0x00BBGGRR
};

constexpr TNamedColor kBasicColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
};

QColor ToQColor(int32_t c)
{
    // Red is the lowest byte: 0x000080 gives QColor(128, 0, 0), the Maroon of the table.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t FromQColor(const QColor &c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QIcon Swatch(int32_t color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the size given, so 15 by 11 just fills the 16
    // by 12 pixmap.
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

QString HexName(int32_t color)
{
    // The text has red first, the reverse of the stored number: 0x0000FF is shown as "#FF0000".
    return QStringLiteral("#%1").arg(ToQColor(color).name().mid(1).toUpper());
}

TColorCombo::TCustomPicker &Picker()
{
    static TColorCombo::TCustomPicker picker;
    return picker;
}
} // namespace

TColorCombo::TColorCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    for (const auto &named : kBasicColors)
        addItem(Swatch(named.color), QString::fromLatin1(named.name), QVariant::fromValue<int>(named.color));
    addItem(QStringLiteral("Custom…"));
    setMinimumContentsLength(8);
    SetColor(0);
    connect(this, &QComboBox::activated, this, &TColorCombo::Choose);
}

int TColorCombo::IndexOf(int32_t color) const
{
    // Stops before the last entry, which has no colour data and would read as 0, the value of
    // black.
    for (int i = 0; i < CustomIndex(); ++i)
        if (itemData(i, kColorRole).toInt() == color)
            return i;
    return -1;
}

void TColorCombo::Select(int index)
{
    const QSignalBlocker block(this);
    setCurrentIndex(index);
    m_shownIndex = index;
}

void TColorCombo::SetColor(int32_t color)
{
    // Drops the top byte, which no entry has: 0x010000FF becomes 0x0000FF and finds Red.
    color &= 0x00FFFFFF;
    m_color = color;
    int index = IndexOf(color);
    if (index < 0)
    {
        const QSignalBlocker block(this);
        index = CustomIndex();
        insertItem(index, Swatch(color), HexName(color));
        setItemData(index, QVariant::fromValue<int>(color), kColorRole);
    }
    Select(index);
}

void TColorCombo::SetEmpty()
{
    Select(-1);
}

void TColorCombo::Choose(int index)
{
    if (index < 0 || index >= count())
        return;
    if (index != CustomIndex())
    {
        m_color = itemData(index, kColorRole).toInt();
        Select(index);
        emit colorChosen(m_color);
        return;
    }
    const std::optional<int32_t> chosen = PickColor(m_color, this);
    if (!chosen)
    {
        // The combo already shows the last entry here; m_shownIndex still holds the earlier one
        // because only Select writes it.
        Select(m_shownIndex);
        return;
    }
    SetColor(*chosen);
    emit colorChosen(m_color);
}

std::optional<int32_t> TColorCombo::PickColor(int32_t current, QWidget *parent)
{
    if (Picker())
        return Picker()(current, parent);
    const QColor c = QColorDialog::getColor(ToQColor(current), parent);
    if (!c.isValid())
        return std::nullopt;
    return FromQColor(c);
}

void TColorCombo::SetCustomPicker(TCustomPicker picker)
{
    Picker() = std::move(picker);
}
