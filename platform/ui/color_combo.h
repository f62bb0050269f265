#pragma once

// A drop-down list of colour swatches, each with its name: the sixteen standard colours. No
// system colours are offered. A colour set that is not among them is shown as one more
// swatch named by its hexadecimal value, so that every colour a file holds can be shown.

#include <QColor>
#include <QComboBox>

#include <functional>

class TColorCombo : public QComboBox
{
public:
    explicit TColorCombo(QWidget *parent = nullptr);

    QColor Color() const;
    // Selects the colour's swatch (adding it when it is not offered); no ColorChanged.
    void SetColor(const QColor &color);
    // The swatches in order, for the callers' tests.
    static const QList<QPair<QString, QColor>> &StandardColors();

    // Called when the user picked a swatch.
    std::function<void(const QColor &color)> OnColorChanged;

private:
    int AddSwatch(const QString &name, const QColor &color);
};
