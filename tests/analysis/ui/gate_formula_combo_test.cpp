#include "analysis/ui/gate_formula_combo.h"
#include "support/qt_gtest_printers.h"
#include "support/recording_notifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window holding the box and a second field to move the focus to.
struct ComboFixture : ::testing::Test
{
    ComboFixture() : combo(new TGateFormulaCombo), other(new QLineEdit)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
    }

    RecordingNotifier notifier;
    tgatemanager gates;
    QWidget window;
    TGateFormulaCombo *combo;
    QLineEdit *other;
};

// Only formula characters are typed in; keys that edit (Backspace, arrows) still work.
TEST_F(ComboFixture, KeysPassOnlyFormulaCharacters)
{
    combo->SetGateManager(&gates);
    QTest::keyClicks(combo, "1 and (2 or 3)? x;Z 4");
    EXPECT_EQ(combo->currentText(), "1 an (2 o 3) x 4");
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::keyClick(combo, Qt::Key_Left);
    QTest::keyClicks(combo, "5");
    EXPECT_EQ(combo->currentText(), "1 an (2 o 3) x5 ");
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// Without a gate manager a typed key is a programming error of the dialog: the message is
// shown and the key dropped.
TEST_F(ComboFixture, KeyWithoutGateManagerRaisesTheMessage)
{
    EXPECT_THROW(combo->AcceptsChar('1'), Exception);
    QTest::keyClicks(combo, "1");
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(notifier.Texts(), QStringList{"You did not set the usegates in parameter math form unit"});
}

// The list offers the aliases, then the formulas entered before; the typed text stays.
TEST_F(ComboFixture, DropDownListsTheFormulaNames)
{
    gates.gateFormulaAliasList = {"CD4=1 A 2"};
    gates.usedgateforms = {"3 O 4"};
    combo->SetGateManager(&gates);
    combo->setEditText("5");
    combo->showPopup();
    combo->hidePopup();
    QStringList expected;
    gates.GetFormulaNames(expected);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(items.first(), "CD4");
    EXPECT_EQ(combo->currentText(), "5");
}

// Leaving the box has the gate manager check the text: a bad formula is reported and the
// focus returns to the box; a good one is accepted and remembered.
TEST_F(ComboFixture, LeavingTheBoxValidatesTheFormula)
{
    combo->SetGateManager(&gates);
    QSignalSpy accepted(combo, &TGateFormulaCombo::formulaAccepted);
    combo->setEditText("1 A (2");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(combo->hasFocus());

    notifier.messages.clear();
    gates.usedgateforms.clear();
    combo->setEditText("1 A 2");
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.at(0).at(0).toString(), "1 A 2");
    EXPECT_TRUE(gates.usedgateforms.contains("1 A 2"));
    // Warnings about gates that do not exist yet are the manager's; nothing else is said.
    for (const auto &m : notifier.messages)
        EXPECT_EQ(m.kind, RecordingNotifier::Kind::Warning);
}

} // namespace
