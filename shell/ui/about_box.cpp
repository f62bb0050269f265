/*
 * Builds the about dialog in code on a two-column grid, with the icon on the left, the texts on
 * the right and the OK button below both. The constructor leaves the build line empty, and
 * SetVersion fills it and keeps the bare version text for VersionText.
 */
#include "shell/ui/about_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Cytoquill"));
    auto *layout = new QGridLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    // Spans rows 0 to 2, beside the product, version and build labels; the notice in row 3 has no
    // icon next to it.
    layout->addWidget(picture, 0, 0, 3, 1);
    // Each label is a child of the dialog, which deletes it, and goes into column 1 of the given
    // row.
    const auto label = [this, layout](const char *name, const QString &text, int row) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        layout->addWidget(l, row, 1);
        return l;
    };
    QLabel *product = label("ProductName", QStringLiteral("Cytoquill"), 0);
    QFont bold = product->font();
    bold.setBold(true);
    // Scales from the label's own font, so 10 points become 15.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    product->setFont(bold);
    label("Version", QStringLiteral("Version 2"), 1);
    m_buildlbl = label("buildlbl", QString(), 2);
    QLabel *notice = label("Comments", QStringLiteral("Cytoquill is for research use only and is not for clinical use."), 3);
    // Lets the long notice break into lines instead of forcing the dialog wide.
    notice->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 4, 0, 1, 2);
    setMinimumWidth(360);
}

void TAboutBox::SetVersion(const QString &version)
{
    m_version = version;
    m_buildlbl->setText(QStringLiteral("Version number: ") + version);
}
