#include "platform/ui/color_combo.h"

#include <QPainter>
#include <QPixmap>

namespace
{
QIcon Swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

const QList<QPair<QString, QColor>> &TColorCombo::StandardColors()
{
    static const QList<QPair<QString, QColor>> colors = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},        {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},      {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},       {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},     {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)}, {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},       {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},       {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},     {QStringLiteral("White"), QColor(255, 255, 255)},
    };
    return colors;
}

TColorCombo::TColorCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    for (const auto &[name, color] : StandardColors())
        AddSwatch(name, color);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnColorChanged)
            OnColorChanged(Color());
    });
}

int TColorCombo::AddSwatch(const QString &name, const QColor &color)
{
    addItem(Swatch(color), name, color);
    return count() - 1;
}

QColor TColorCombo::Color() const
{
    return currentIndex() < 0 ? QColor(Qt::black) : currentData().value<QColor>();
}

void TColorCombo::SetColor(const QColor &color)
{
    const QColor opaque(color.red(), color.green(), color.blue());
    int index = -1;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).value<QColor>() == opaque) {
            index = i;
            break;
        }
    if (index < 0)
        index = AddSwatch(QStringLiteral("#%1").arg(opaque.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(),
                          opaque);
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}
