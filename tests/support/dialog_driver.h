#pragma once

// Drives a dialog in a test as the user would: widgets found by their object names, pages
// chosen by their names, buttons clicked, edit boxes typed into and left.

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class DialogDriver
{
public:
    explicit DialogDriver(QWidget *dialog) : m_dialog(dialog) {}

    template <class W = QWidget>
    W *Find(const QString &name) const
    {
        W *w = m_dialog->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << "no widget " << name.toStdString();
        return w;
    }
    template <class W = QWidget>
    bool Has(const QString &name) const
    {
        return m_dialog->findChild<W *>(name) != nullptr;
    }
    int Count(const QString &name) const { return int(m_dialog->findChildren<QWidget *>(name).size()); }

    bool Enabled(const QString &name) const
    {
        QWidget *w = Find(name);
        return w && w->isEnabled();
    }
    // What a click does (toggling, clicked); independent of where the layout has put the
    // button so far.
    void Click(const QString &name) const
    {
        if (auto *b = Find<QAbstractButton>(name))
            b->click();
    }

    // Names of the visible pages of the page control, in order.
    QStringList Pages(const QString &control = QStringLiteral("PageControl1")) const
    {
        QStringList out;
        if (auto *tabs = Find<QTabWidget>(control))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    out << tabs->widget(i)->objectName();
        return out;
    }
    void ShowPage(const QString &page, const QString &control = QStringLiteral("PageControl1")) const
    {
        auto *tabs = Find<QTabWidget>(control);
        QWidget *w = Find(page);
        if (tabs && w)
            tabs->setCurrentWidget(w);
    }

    // Replaces the text of a line edit, a spin or an editable combo by keystrokes.
    void Type(const QString &name, const QString &text) const
    {
        QWidget *w = Find(name);
        if (!w)
            return;
        QLineEdit *edit = qobject_cast<QLineEdit *>(w);
        if (!edit)
            edit = w->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr) << name.toStdString() << " has no text";
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Type, then move the focus away (the box's leave step runs).
    void TypeAndLeave(const QString &name, const QString &text) const
    {
        Type(name, text);
        if (QWidget *w = Find(name))
        {
            w->clearFocus();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(w, &out);
        }
    }

private:
    QWidget *m_dialog;
};
