/*
 * Builds a two-page dialog and moves data between its controls, the list of data files and the
 * concentration settings. The caller sets GateManager and calls SetFcsList before Execute, which
 * raises an error if either is absent, then runs the dialog modally. On the first page a file
 * choice fills the time fields, and Calculate passes the inputs to a temporary TConcItem and shows
 * its results. The second page is loaded by SetConcData and read back by ConcData, which starts
 * from the stored copy in m_data. Conversion errors travel as exceptions and are turned into
 * messages in the Calculate connection and in accept.
 */
#include "analysis/ui/conc_calc_form.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Concentration Calculator");
const QString kResultFormat = QStringLiteral("###0.0######");

// In the mask, 0 is an optional digit and 9 a required one, so the hour may have one digit while
// minutes and seconds need two.
QLineEdit *TimeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setInputMask(QStringLiteral("09:99:99"));
    edit->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    return edit;
}

// A display field without arrows. QSpinBox clamps a value set from code to the range, so the
// maximum must cover whatever FileChanged can write.
QSpinBox *TimePart(QWidget *parent, const char *name, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setReadOnly(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

QLineEdit *ReadOnly(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

TConcCalcForm2::TConcCalcForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConcCalcForm2"));
    setWindowTitle(kCaption);
    pages = new QTabWidget(this);

    // ---- Individual ----
    auto *individual = new QWidget(pages);
    comFile = new QComboBox(individual);
    comFile->setObjectName(QStringLiteral("comFile"));
    edtStartTime = TimeEdit(individual, "edtStartTime");
    edtEndTime = TimeEdit(individual, "edtEndTime");
    nedHours = TimePart(individual, "nedHours", 1000000);
    nedMinutes = TimePart(individual, "nedMinutes", 59);
    nedSeconds = TimePart(individual, "nedSeconds", 59);
    comRegion = new TGateFormulaCombo(individual);
    comRegion->setObjectName(QStringLiteral("comRegion"));
    comRegion->setEditable(true);
    rbIndBeads = new QRadioButton(QStringLiteral("Reference Beads"), individual);
    rbIndBeads->setObjectName(QStringLiteral("rbIndBeads"));
    rbIndTime = new QRadioButton(QStringLiteral("Time (will use start and end time in the FCS file header)"), individual);
    rbIndTime->setObjectName(QStringLiteral("rbIndTime"));
    comIndBeadGate = new TGateFormulaCombo(individual);
    comIndBeadGate->setObjectName(QStringLiteral("comIndBeadGate"));
    comIndBeadGate->setEditable(true);
    edtIndBeadConc = new QLineEdit(individual);
    edtIndBeadConc->setObjectName(QStringLiteral("edtIndBeadConc"));
    edtIndFlowRate = new QLineEdit(individual);
    edtIndFlowRate->setObjectName(QStringLiteral("edtIndFlowRate"));
    btnCalculate = new QPushButton(QStringLiteral("Calculate"), individual);
    btnCalculate->setObjectName(QStringLiteral("btnCalculate"));
    edtVolume = ReadOnly(individual, "edtVolume");
    edtConcentration = ReadOnly(individual, "edtConcentration");

    auto *fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("File to analyze:"), comFile);
    fileForm->addRow(QStringLiteral("Start Time:"), edtStartTime);
    fileForm->addRow(QStringLiteral("End Time:"), edtEndTime);
    auto *total = new QHBoxLayout;
    total->addWidget(nedHours);
    total->addWidget(new QLabel(QStringLiteral("h"), individual));
    total->addWidget(nedMinutes);
    total->addWidget(new QLabel(QStringLiteral("min"), individual));
    total->addWidget(nedSeconds);
    total->addWidget(new QLabel(QStringLiteral("s"), individual));
    fileForm->addRow(QStringLiteral("Total Time:"), total);
    fileForm->addRow(QStringLiteral("Region to analyze:"), comRegion);
    auto *volumeBox = new QGroupBox(QStringLiteral("Volume"), individual);
    auto *volumeForm = new QFormLayout(volumeBox);
    // Adding the two radio buttons to this form makes volumeBox their parent. Radio buttons
    // exclude each other among siblings, so this pair works independently of the three on the
    // setup page.
    volumeForm->addRow(rbIndBeads);
    volumeForm->addRow(QStringLiteral("Bead Gate:"), comIndBeadGate);
    volumeForm->addRow(QStringLiteral("Bead Concentration (bds/ml)"), edtIndBeadConc);
    volumeForm->addRow(rbIndTime);
    volumeForm->addRow(QStringLiteral("Flow Rate (ml/min):"), edtIndFlowRate);
    auto *resultsBox = new QGroupBox(QStringLiteral("Results"), individual);
    auto *resultsForm = new QFormLayout(resultsBox);
    resultsForm->addRow(QStringLiteral("Volume Analyzed :"), edtVolume);
    resultsForm->addRow(QStringLiteral("Sample Concentration:"), edtConcentration);
    auto *individualLayout = new QVBoxLayout(individual);
    individualLayout->addLayout(fileForm);
    individualLayout->addWidget(volumeBox);
    auto *calcRow = new QHBoxLayout;
    calcRow->addStretch();
    calcRow->addWidget(btnCalculate);
    individualLayout->addLayout(calcRow);
    individualLayout->addWidget(resultsBox);
    pages->addTab(individual, QStringLiteral("Individual"));

    // ---- Stats Window Setup ----
    auto *setup = new QWidget(pages);
    rbNone = new QRadioButton(QStringLiteral("None"), setup);
    rbNone->setObjectName(QStringLiteral("rbNone"));
    rbBeads = new QRadioButton(QStringLiteral("Reference Beads"), setup);
    rbBeads->setObjectName(QStringLiteral("rbBeads"));
    rbTime = new QRadioButton(QStringLiteral("Time (will use start and end time in the FCS file header)"), setup);
    rbTime->setObjectName(QStringLiteral("rbTime"));
    comBeadGate = new TGateFormulaCombo(setup);
    comBeadGate->setObjectName(QStringLiteral("comBeadGate"));
    comBeadGate->setEditable(true);
    edtBeadConc = new QLineEdit(setup);
    edtBeadConc->setObjectName(QStringLiteral("edtBeadConc"));
    // Routes the field's events through eventFilter, which checks the number when the focus
    // leaves.
    edtBeadConc->installEventFilter(this);
    edtFlowRate = new QLineEdit(setup);
    edtFlowRate->setObjectName(QStringLiteral("edtFlowRate"));
    auto *setupForm = new QFormLayout(setup);
    setupForm->addRow(rbNone);
    setupForm->addRow(rbBeads);
    setupForm->addRow(QStringLiteral("Bead Gate:"), comBeadGate);
    setupForm->addRow(QStringLiteral("Bead Concentration (bds/ml)"), edtBeadConc);
    setupForm->addRow(rbTime);
    setupForm->addRow(QStringLiteral("Flow Rate (ml/min):"), edtFlowRate);
    pages->addTab(setup, QStringLiteral("Stats Window Setup"));

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    connect(comFile, &QComboBox::currentIndexChanged, this, [this] { FileChanged(); });
    // StrToFloat and the calculation can raise, and an exception must not escape from a slot into
    // Qt's event loop, so it ends here as a message.
    connect(btnCalculate, &QPushButton::clicked, this, [this] {
        try {
            Calculate();
        } catch (const Exception &e) {
            Notifier().Error(kCaption, e.Message());
        }
    });
    connect(btnOk, &QPushButton::clicked, this, &TConcCalcForm2::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each group starts with one button checked, so the else branches in ConcData and Calculate
    // can stand for the time choice.
    rbNone->setChecked(true);
    rbIndBeads->setChecked(true);
}

TConcCalcForm2::~TConcCalcForm2() = default;

// Keeps the pointers without owning them, so the files must outlive their use by the dialog. An
// empty list still counts as set and lets Execute run.
void TConcCalcForm2::SetFcsList(const std::vector<Tfcs *> &files)
{
    m_files = files;
    m_filesSet = true;
    // Filling the list would otherwise fire currentIndexChanged and run FileChanged midway;
    // Execute calls it explicitly instead.
    const QSignalBlocker block(comFile);
    comFile->clear();
    // A null file still gets an entry, with empty text, so that a combo index stays equal to the
    // index in m_files.
    for (Tfcs *file : m_files)
        comFile->addItem(file ? file->FileName : QString());
    comFile->setCurrentIndex(m_files.empty() ? -1 : 0);
}

void TConcCalcForm2::SetConcData(const TConcCalcData &data)
{
    m_data.Assign(data);
    // Qt ignores unchecking the checked button of an exclusive group, so the order of these calls
    // does not matter. With None checked and csbeads given, the first call does nothing, the
    // second checks rbBeads and thereby clears rbNone, and the third changes nothing.
    rbNone->setChecked(data.concType == csnone);
    rbBeads->setChecked(data.concType == csbeads);
    rbTime->setChecked(data.concType == csflow);
    comBeadGate->setEditText(data.beadGatestr);
    edtBeadConc->setText(FloatToStr(data.beadConc));
    edtFlowRate->setText(FloatToStr(data.flowRate));
}

TConcCalcData TConcCalcForm2::ConcData() const
{
    TConcCalcData data;
    // Starting from the stored settings keeps the values of the types not selected. With time
    // selected, the bead gate and bead concentration come from SetConcData, not from what the page
    // now shows.
    data.Assign(m_data);
    if (rbNone->isChecked()) {
        data.concType = csnone;
    } else if (rbBeads->isChecked()) {
        data.concType = csbeads;
        data.beadGatestr = comBeadGate->currentText();
        // An empty field means 0 here, in line with CheckBeadConcentration, which accepts it. The
        // flow rate below has no such default and goes to StrToFloat as it is.
        data.beadConc = edtBeadConc->text().trimmed().isEmpty() ? 0 : StrToFloat(edtBeadConc->text().trimmed());
    } else {
        data.concType = csflow;
        data.flowRate = StrToFloat(edtFlowRate->text().trimmed());
    }
    return data;
}

bool TConcCalcForm2::Execute()
{
    if (!GateManager)
        throw Exception(QStringLiteral("TConcCalcform2.execute was called without useGates being set"));
    if (!m_filesSet)
        throw Exception(QStringLiteral("TConcCalcform2.execute was called without fcsList being set"));
    // The formula combos get the gate manager here rather than in the constructor, because the
    // caller assigns GateManager after construction.
    for (TGateFormulaCombo *combo : {comRegion, comIndBeadGate, comBeadGate})
        combo->SetGateManager(GateManager);
    // SetFcsList selected the first file with signals blocked, so its times have to be filled in
    // by hand.
    FileChanged();
    rbIndBeads->setChecked(true);
    return exec() == QDialog::Accepted;
}

// Runs on each change of the selection and once from Execute. The header texts are shown as they
// stand, subject to the input mask, before any attempt to parse them.
void TConcCalcForm2::FileChanged()
{
    const int index = comFile->currentIndex();
    // The index is -1 when the list is empty, so the sign is tested before the cast to size_t; a
    // null entry is also passed over.
    if (index < 0 || index >= int(m_files.size()) || !m_files[size_t(index)])
        return;
    const Tfcs &file = *m_files[size_t(index)];
    const QString start = file.GetKeywordValue(QStringLiteral("$BTIM"));
    const QString end = file.GetKeywordValue(QStringLiteral("$ETIM"));
    edtStartTime->setText(start);
    edtEndTime->setText(end);
    const std::optional<int64_t> from = ParseTimeOfDay(start), to = ParseTimeOfDay(end);
    if (!from || !to)
        return;
    // Whole seconds; an end before the start is over midnight.
    const int64_t seconds = int64_t(AcquisitionMinutes(*from, *to) * 60.0 + 0.5);
    // Splits the total: 61.5 minutes give 3690 seconds, so hours are 3690 / 3600 = 1, minutes 3690
    // / 60 % 60 = 61 % 60 = 1 and seconds 3690 % 60 = 30.
    nedHours->setValue(int(seconds / 3600));
    nedMinutes->setValue(int(seconds / 60 % 60));
    nedSeconds->setValue(int(seconds % 60));
}

// Computes from the selected file itself; the start, end and total time fields are for display and
// are not read here. A number that cannot be converted raises before the result fields are
// written.
void TConcCalcForm2::Calculate()
{
    const int index = comFile->currentIndex();
    if (index < 0 || index >= int(m_files.size()) || !m_files[size_t(index)]) {
        Notifier().Error(kCaption, QStringLiteral("Please choose a file to analyze"));
        return;
    }
    // A local item, so a calculation leaves m_data and the setup page untouched. Its inputs must
    // all be set before myrefresh, and Volume and Concentration are read after it.
    TConcItem item;
    item.SetFcs(m_files[size_t(index)]);
    item.SetGateManager(GateManager);
    item.SetUserOptions(UserOptions);
    item.SetGatestrToAnalyze(comRegion->currentText());
    if (rbIndBeads->isChecked()) {
        item.SetConcType(csbeads);
        item.SetBeadGatestr(comIndBeadGate->currentText());
        item.SetBeadConc(StrToFloat(edtIndBeadConc->text().trimmed()));
    } else {
        item.SetConcType(csflow);
        item.SetFlowRate(StrToFloat(edtIndFlowRate->text().trimmed()));
    }
    item.myrefresh();
    edtVolume->setText(FormatFloat(kResultFormat, item.Volume));
    edtConcentration->setText(FormatFloat(kResultFormat, item.Concentration));
}

// Tests the trimmed text without raising, unlike ConcData, so it can run while the user is still
// moving between fields.
bool TConcCalcForm2::CheckBeadConcentration()
{
    const QString text = edtBeadConc->text().trimmed();
    double value = 0;
    if (text.isEmpty() || TryStrToFloat(text, value))
        return true;
    Notifier().Error(kCaption, QStringLiteral("Please enter a valid bead concentration"));
    edtBeadConc->setFocus();
    return false;
}

bool TConcCalcForm2::eventFilter(QObject *watched, QEvent *event)
{
    // The result is not needed, since the check itself shows the message and returns the focus. It
    // runs whichever type is selected.
    if (watched == edtBeadConc && event->type() == QEvent::FocusOut)
        CheckBeadConcentration();
    // The event is passed on rather than consumed, so the line edit still does its own handling of
    // the focus loss.
    return QDialog::eventFilter(watched, event);
}

void TConcCalcForm2::accept()
{
    // A trial read whose result is dropped; the caller calls ConcData again after OK. Just the
    // selected type's number is converted, so an unreadable bead concentration does not block OK
    // while time is selected.
    try {
        (void)ConcData();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
        // Returning before QDialog::accept keeps the dialog open with the entries intact.
        return;
    }
    QDialog::accept();
}
