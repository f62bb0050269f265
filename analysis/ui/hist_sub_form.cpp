/*
 * Lets the user pick a control and a sample histogram and shows how much of the sample lies
 * outside the control. The setters hand over files, gate manager and plots, and Execute refuses to
 * run until all three were called; then Fill loads the combos and a change of file reloads that
 * side's parameters. A click on Calculate copies the choices into a fresh THistSubItem, which does
 * the computing, and writes its figures back. Combo positions serve as indexes into m_files and
 * m_plots, so Fill must run again after either list is replaced.
 */
#include "analysis/ui/hist_sub_form.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/overlays/hist_subtraction.h"
#include "analysis/overlays/histogram_tool_plot.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/ui/gate_formula_combo.h"
#include "fcsdata/fcs_file.h"
#include "foundation/display_names.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"
#include "platform/error.h"
#include "platform/format/number_format.h"
#include "platform/notify/notifier.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Histogram Subtraction");

QLineEdit *Result(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// The sign is appended without scaling, so the value must already be in percent: 12.5 is shown as
// twelve and a half percent.
QString Percent(double value)
{
    return FormatFloat(QStringLiteral("0.00"), value) + QLatin1Char('%');
}
} // namespace

THistSubForm2::THistSubForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HistSubForm2"));
    setWindowTitle(kCaption);
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto formula = [this](const char *name) {
        auto *c = new TGateFormulaCombo(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        return c;
    };
    comCtrlFile = combo("comCtrlFile");
    comCtrlParm = combo("comCtrlParm");
    comCtrlGatestr = formula("comCtrlGatestr");
    comSampFile = combo("comSampFile");
    comSampParm = combo("comSampParm");
    comSampGatestr = formula("comSampGatestr");
    nedChanByChan = Result(this, "nedChanByChan");
    nedPercentInput = new QSpinBox(this);
    nedPercentInput->setObjectName(QStringLiteral("nedPercentInput"));
    nedPercentInput->setRange(0, 100);
    nedPercentResult = Result(this, "nedPercentResult");
    nedOverton = Result(this, "nedOverton");
    nedPosDiff = Result(this, "nedPosDiff");
    comOvertonOnHist = combo("comOvertonOnHist");
    btnCalc = new QPushButton(QStringLiteral("Calculate"), this);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    const auto side = [this](const QString &title, QComboBox *file, QComboBox *parm, QComboBox *gate) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        form->addRow(QStringLiteral("File"), file);
        form->addRow(QStringLiteral("Parameter"), parm);
        form->addRow(QStringLiteral("Gate formula"), gate);
        return box;
    };
    auto *inputs = new QHBoxLayout;
    inputs->addWidget(side(QStringLiteral("Control"), comCtrlFile, comCtrlParm, comCtrlGatestr));
    inputs->addWidget(side(QStringLiteral("Sample"), comSampFile, comSampParm, comSampGatestr));
    auto *positive = new QGroupBox(QStringLiteral("% Positive"), this);
    auto *results = new QFormLayout(positive);
    results->addRow(QStringLiteral("Channel by channel:"), nedChanByChan);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(nedPercentInput);
    percentRow->addWidget(nedPercentResult, 1);
    results->addRow(QStringLiteral("Percent "), percentRow);
    results->addRow(QStringLiteral("Overton Subtraction:"), nedOverton);
    results->addRow(QStringLiteral("Positive Difference"), nedPosDiff);
    auto *output = new QFormLayout;
    output->addRow(QStringLiteral("Put Overton Output Histogram on:"), comOvertonOnHist);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addWidget(positive);
    layout->addLayout(output);
    layout->addLayout(buttons);
    resize(640, 380);

    connect(comCtrlFile, &QComboBox::currentIndexChanged, this, [this] { FileChanged(comCtrlFile, comCtrlParm); });
    connect(comSampFile, &QComboBox::currentIndexChanged, this, [this] { FileChanged(comSampFile, comSampParm); });
    connect(btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    // Close accepts the dialog, so Execute returns true after it, but false when the dialog is
    // dismissed with Escape.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

THistSubForm2::~THistSubForm2() = default;

void THistSubForm2::SetFcsList(const std::vector<Tfcs *> &files)
{
    // Only the pointers are copied; the files must stay alive for as long as the dialog can use
    // them.
    m_files = files;
    // The flag records the call and not the content, so an empty list counts as assigned and
    // passes the check in Execute.
    m_filesSet = true;
}

void THistSubForm2::SetGateManager(tgatemanager *manager)
{
    m_gates = manager;
    // Both formula boxes need the manager before the user can type in them, since each asks it
    // which characters a formula may contain.
    for (TGateFormulaCombo *c : {comCtrlGatestr, comSampGatestr})
        c->SetGateManager(manager);
}

void THistSubForm2::SetPlotList(const QList<QObject *> &plots)
{
    // Collected in a local list first, so that an entry of the wrong type throws before m_plots or
    // m_plotsSet has changed.
    QList<IHistogramToolPlot *> list;
    for (QObject *plot : plots) {
        auto *histogram = dynamic_cast<IHistogramToolPlot *>(plot);
        if (!histogram)
            throw Exception(QStringLiteral("HistSubForm2 plotlist expects tPlot1DFcsCoreForms"));
        list.append(histogram);
    }
    m_plots = list;
    m_plotsSet = true;
}

bool THistSubForm2::Execute()
{
    if (!m_filesSet)
        throw Exception(QStringLiteral("THistSubForm2.execute was called before fcsList was assigned"));
    if (!m_gates)
        throw Exception(QStringLiteral("THistSubForm2.execute was called before gateManager was assigned"));
    if (!m_plotsSet)
        throw Exception(QStringLiteral("THistSubForm2.execute was called before plotList was assigned"));
    Fill();
    return exec() == QDialog::Accepted;
}

void THistSubForm2::Fill()
{
    const bool folders = UserOptions && UserOptions->ShowDirectories;
    for (QComboBox *c : {comCtrlFile, comSampFile}) {
        // The first addItem into an empty combo makes that entry current; without the blocker this
        // would run FileChanged in the middle of the refill.
        const QSignalBlocker block(c);
        c->clear();
        // A null file still gets an entry, with an empty name, so that combo position and m_files
        // index stay equal.
        for (Tfcs *file : m_files)
            c->addItem(file ? displayFileName(file->FileName, folders) : QString());
    }
    comCtrlFile->setCurrentIndex(m_files.empty() ? -1 : 0);
    // The sample starts on the second file where there is one: files A and B give control A and
    // sample B, a single file serves both sides, and no file gives -1.
    comSampFile->setCurrentIndex(m_files.empty() ? -1 : m_files.size() > 1 ? 1 : 0);
    // Called directly because the signal cannot be relied on: entry 0 became current while signals
    // were blocked, so setting index 0 again emits nothing.
    FileChanged(comCtrlFile, comCtrlParm);
    FileChanged(comSampFile, comSampParm);
    comOvertonOnHist->clear();
    // "None" takes position 0, which moves plot i to position i + 1; btnCalcClick subtracts the 1
    // again.
    comOvertonOnHist->addItem(QStringLiteral("None"));
    for (IHistogramToolPlot *plot : m_plots)
        comOvertonOnHist->addItem(plot->GetIdentifierText());
    comOvertonOnHist->setCurrentIndex(0);
}

void THistSubForm2::FileChanged(QComboBox *files, QComboBox *parameters)
{
    const int index = files->currentIndex();
    if (index < 0 || index >= int(m_files.size()) || !m_files[size_t(index)])
        return;
    const Tfcs &file = *m_files[size_t(index)];
    // Read before clear(), which resets the index to -1.
    const int previous = parameters->currentIndex();
    parameters->clear();
    // Parameters are numbered from 1 and combo entries from 0, hence the + 1 in btnCalcClick.
    for (int n = 1; n <= file.ParamCount; ++n) {
        QString title = deriveParameterTitle(&file, n, UserOptions, LabelSets);
        if (title.isEmpty())
            title = deriveParameterTitleFrom(&file, n, dptFcsFile, LabelSets, 0, false);
        // Added even if both derivations came back empty, because the position stands for the
        // parameter number.
        parameters->addItem(title);
    }
    if (parameters->count() == 0)
        return;
    // Keeps the position across a change of file, cut to the new length: position 5 in a file with
    // 4 parameters becomes 3. An empty combo before the change gives the first parameter.
    parameters->setCurrentIndex(previous < 0 ? 0 : std::min(previous, parameters->count() - 1));
}

// The item lives for one click, so nothing carries over from an earlier calculation. An Exception
// from a setter or from myrefresh jumps over the setText calls and ends in one message, with the
// former figures still in the fields.
void THistSubForm2::btnCalcClick()
{
    THistSubItem item;
    try {
        const auto fileAt = [this](QComboBox *c) {
            const int i = c->currentIndex();
            return i >= 0 && i < int(m_files.size()) ? m_files[size_t(i)] : nullptr;
        };
        // A missing choice skips its setter, which leaves that input at the item's own default and
        // the verdict to myrefresh.
        if (Tfcs *control = fileAt(comCtrlFile))
            item.SetControlFcs(control);
        if (comCtrlParm->currentIndex() >= 0)
            item.SetControlParm(comCtrlParm->currentIndex() + 1);
        item.SetGateStr(comCtrlGatestr->currentText());
        if (Tfcs *sample = fileAt(comSampFile))
            item.SetSampleFcs(sample);
        if (comSampParm->currentIndex() >= 0)
            item.SetSampleParm(comSampParm->currentIndex() + 1);
        item.SetSampleGateStr(comSampGatestr->currentText());
        item.SetPercentToCalc(nedPercentInput->value());
        item.SetGateManager(m_gates);
        // Runs after all inputs are set; the four figures and Result are read only afterwards.
        item.myrefresh();
        nedChanByChan->setText(Percent(item.ChanByChan));
        nedPercentResult->setText(Percent(item.PercentResult));
        nedOverton->setText(Percent(item.Overton));
        nedPosDiff->setText(Percent(item.PosDiff));
        // "None" gives -1 and fails the test below; the first plot gives 0.
        const int plot = comOvertonOnHist->currentIndex() - 1;
        if (plot >= 0 && plot < m_plots.size() && item.Result) {
            auto overlay = std::make_unique<T1DOvertonOverlay>();
            overlay->Assign(*item.Result);
            // Ownership of the overlay moves to the plot. Another click with a plot chosen builds
            // another overlay and hands it over as well.
            m_plots[plot]->AddOvertonOverlayWithUndo(std::move(overlay));
        }
    } catch (const Exception &e) {
        Notifier().Error(kCaption,
                         QStringLiteral("Unabled to calculate the histogram subtraction. The error was ") + e.Message());
    }
}
