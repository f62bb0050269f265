/*
 * Keeps the gates, formula aliases and used formulas of a layout and tests events against
 * formulas. Creating, copying in and deleting gates get their undo item first, then change the
 * list, call GatesChanged and end with a callback. Formula text is replaced by its alias formula
 * if it has one, then tokenized; the tokens are walked per event or turned into a program for
 * whole columns. Tokens hold gate numbers, not pointers, so they outlast changes to the gate list,
 * unlike a prepared bulk formula.
 */
#include "analysis/gates/gate_manager.h"

#include "analysis/gates/formula_program.h"
#include "analysis/gates/formula_validator.h"
#include "analysis/gates/gate_event_columns.h"
#include "analysis/gates/gate_undo.h"
#include "foundation/log_table.h"
#include "foundation/palette.h"
#include "foundation/text_routines.h"
#include "platform/notify/notifier.h"

#include <QObject>

namespace
{
const QString kCaption = QStringLiteral("Cytoquill");
constexpr TColor kFirstGateColor = 0x0000FF; // red, the first colour of the palette cycle
constexpr int32_t kRasterSide = 1 << 8;      // gates are made with a raster of 2^8 cells a side
} // namespace

tgatemanager::tgatemanager() = default;
tgatemanager::~tgatemanager() = default;

// Copies aliases, used formulas and gates; Layout, the callbacks and the log table stay those of
// the target. The source is const, so its alias names are merged into the target's used formulas
// only.
void tgatemanager::Assign(const tgatemanager &source)
{
    if (&source == this)
        return;
    gateFormulaAliasList = source.gateFormulaAliasList;
    usedgateforms = source.UsedGateFormsWithAliases();
    MyGateList.AssignFrom(source.MyGateList);
    GatesChanged();
}

// A table set from outside comes first. Otherwise an own one is built at the first call and
// reused.
const tlogtablelookup &tgatemanager::LogTable() const
{
    if (m_logTable)
        return *m_logTable;
    if (!m_ownLogTable)
        m_ownLogTable = std::make_unique<tlogtablelookup>();
    return *m_ownLogTable;
}

// Marks the used numbers in one pass and takes the lowest unmarked one: gates 1, 2 and 4 give 3.
// Number 0 is not handed out, since FormulaUsesGate gives it a meaning of its own. Returns -1 when
// nothing is found.
int32_t tgatemanager::FindFirstFreeGateNumber() const
{
    std::vector<bool> used(gate_formula::kMaxGateNumber + 1, false);
    for (int i = 0; i < MyGateList.Count(); ++i) {
        const int32_t n = MyGateList.GetGate(i)->number;
        // The check protects the index into `used` from gate numbers outside the range.
        if (n >= 0 && n <= gate_formula::kMaxGateNumber)
            used[size_t(n)] = true;
    }
    for (int32_t n = 1; n < gate_formula::kMaxGateNumber; ++n)
        if (!used[size_t(n)])
            return n;
    return -1;
}

// ---- creating, copying, deleting --------------------------------------------------------

void tgatemanager::creategate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                              const t1Dtpointarr &points, tgatetype kind, TUndoableItem *undo)
{
    // Larger numbers would collide with the operator codes, which start at 10000. The check comes
    // before the undo item is asked for, so a refused number records nothing.
    if (number < 0 || number > gate_formula::kMaxGateNumber) {
        Notifier().Error(kCaption, QStringLiteral("Cannot create gate number: %1. Must be between 0-9999").arg(number));
        return;
    }
    tUndoCreateGate *item = GateUndoItemFor<tUndoCreateGate>(undo, Layout, QStringLiteral("Create Gate"),
                                                             QStringLiteral("Invalid Undo passed to creategate"));
    Tgate *gate = FindGate(number);
    if (item)
        item->GateNumber = number;
    // An existing gate is changed in place, keeping its colour and its position in the list. Its
    // old state must be stored here, before the assignments below overwrite it.
    if (gate) {
        if (item)
            item->StoreOldGate(*gate);
    } else {
        auto fresh = std::make_unique<Tgate>();
        fresh->Setbitsize(kRasterSide);
        // Taken from the last gate in the list, so this must run before Add, after which the last
        // gate would be the new one itself.
        fresh->gatecolor = MyGateList.Count() == 0
                               ? kFirstGateColor
                               : NextPaletteColor(MyGateList.GetGate(MyGateList.Count() - 1)->gatecolor);
        fresh->number = number;
        gate = MyGateList.Add(std::move(fresh));
    }
    gate->gatetype = kind;
    gate->SetPoints(points);
    gate->propparmx = xParm;
    gate->propparmy = yParm;
    gate->pxislog = xIsLog;
    gate->pyislog = yIsLog;
    // The raster is built from the shape, so points and kind must be set by now. GatesChanged and
    // the callback follow, so that listeners meet a finished gate.
    gate->BuildGateBits();
    GatesChanged();
    if (OnGateChanged)
        OnGateChanged(gate);
}

void tgatemanager::CreateMarkerGate(int32_t number, int32_t xParm, TUndoableItem *undo, bool xIsLog, int32_t low,
                                    int32_t high)
{
    // A marker stores its range as one point: low 50 and high 120 become (50, 120). There is no
    // second parameter, so y is 0 and not log.
    creategate(number, xParm, 0, xIsLog, false, {TPoint{low, high}}, gt_marker, undo);
}

void tgatemanager::CreateRectangleGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                                       const TRect &rect, TUndoableItem *undo)
{
    creategate(number, xParm, yParm, xIsLog, yIsLog, {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}, gt_rectangle,
               undo);
}

void tgatemanager::CreateEllipseGateRect(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                                         const TRect &rect, TUndoableItem *undo)
{
    // The same two corners as for a rectangle; only the kind tells the two apart.
    creategate(number, xParm, yParm, xIsLog, yIsLog, {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}, gt_ellipse,
               undo);
}

void tgatemanager::CreatePolygonGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                                     const t1Dtpointarr &points, TUndoableItem *undo)
{
    creategate(number, xParm, yParm, xIsLog, yIsLog, points, gt_polygon, undo);
}

void tgatemanager::CreateFreeformGate(int32_t number, int32_t xParm, int32_t yParm, bool xIsLog, bool yIsLog,
                                      const t1Dtpointarr &points, TUndoableItem *undo)
{
    creategate(number, xParm, yParm, xIsLog, yIsLog, points, gt_freeform, undo);
}

Tgate *tgatemanager::CopyGateIn(const Tgate &source, TUndoableItem *undo)
{
    tUndoCreateGate *item = GateUndoItemFor<tUndoCreateGate>(undo, Layout, QStringLiteral("Create region"),
                                                             QStringLiteral("Invalid Undo passed to CopyGateIn"));
    if (item)
        item->GateNumber = source.number;
    // The number of the source decides the target: a gate that has it is overwritten in place
    // after its old state went to the undo item, otherwise a new gate is added.
    Tgate *target = FindGate(source.number);
    if (target) {
        if (item)
            item->StoreOldGate(*target);
    } else {
        auto fresh = std::make_unique<Tgate>();
        fresh->Setbitsize(source.bitsize());
        target = MyGateList.Add(std::move(fresh));
    }
    target->Assign(source);
    // Rebuilt after Assign, so that the raster fits the shape just taken over.
    target->BuildGateBits();
    GatesChanged();
    if (OnGateChanged)
        OnGateChanged(target);
    return target;
}

void tgatemanager::deleteGate(int32_t number, TUndoableItem *undo)
{
    // Goes through the list version, so one gate and many share the same undo item and callback.
    tintlist numbers;
    numbers.AddInt(number);
    deleteGates(numbers, undo);
}

void tgatemanager::deleteGates(const tintlist &numbers, TUndoableItem *undo)
{
    tUndoDeleteGates *item = GateUndoItemFor<tUndoDeleteGates>(
        undo, Layout, QStringLiteral("Delete Gate(s)"), QStringLiteral("Invalid Undo passed to deleteGates"));
    // The gates are moved out of the manager but kept alive here until the undo item has its
    // copies.
    tgatelist removed;
    for (int i = 0; i < numbers.Count(); ++i) {
        // Numbers without a gate are skipped. The index is looked up anew each time, because every
        // Extract shifts the gates behind it.
        const int index = MyGateList.IndexOfNumber(numbers.GetInt(i));
        if (index >= 0)
            removed.Add(MyGateList.Extract(index));
    }
    if (item)
        for (int i = 0; i < removed.Count(); ++i)
            item->DeletedGates.Add(std::make_unique<Tgate>())->Assign(*removed.GetGate(i));
    removed.Clear();
    GatesChanged();
    // Called after the gates are gone, and with the numbers as requested, so they may include some
    // that had no gate.
    if (OnGatesDeleted)
        OnGatesDeleted(numbers, undo);
}

void tgatemanager::GetGateNumbersByType(const QList<tgatetype> &kinds, int linkFilter, tintlist &numbers) const
{
    for (int i = 0; i < MyGateList.Count(); ++i) {
        const Tgate *g = MyGateList.GetGate(i);
        if (!kinds.contains(g->gatetype))
            continue;
        // 1 keeps the linked gates, 2 the unlinked ones, and other values keep both. The numbers
        // are appended; what the list held before stays.
        if ((linkFilter == 1 && !g->IsLinked()) || (linkFilter == 2 && g->IsLinked()))
            continue;
        numbers.AddInt(g->number);
    }
}

void tgatemanager::AssignGateList(const tgatelist &list)
{
    MyGateList.AssignFrom(list);
    GatesChanged();
}

void tgatemanager::RebuildAllGateBits()
{
    // The rasters are all rebuilt before the single GatesChanged, so it never comes while some are
    // still old.
    for (int i = 0; i < MyGateList.Count(); ++i)
        MyGateList.GetGate(i)->BuildGateBits();
    GatesChanged();
}

// ---- links ------------------------------------------------------------------------------

void tgatemanager::linkGate(int32_t number, const QString &description, TUndoableItem *undo,
                            const tGateLinkData *key)
{
    Tgate *gate = FindGate(number);
    if (!gate)
        return;
    // Must come before the link is touched, since it copies the current link for undo. A missing
    // gate has returned above and leaves no undo item.
    RecordLinkChange(*gate, undo);
    gate->Link.LinkDesc = description;
    // The link stores a clone, so the caller keeps its key. With a null key the gate has a
    // description but does not count as linked.
    gate->Link.SetLinkData(key);
}

void tgatemanager::unlinkGate(int32_t number, TUndoableItem *undo)
{
    Tgate *gate = FindGate(number);
    if (!gate)
        return;
    RecordLinkChange(*gate, undo);
    gate->Link.UnLink();
}

void tgatemanager::RecordLinkChange(const Tgate &gate, TUndoableItem *undo)
{
    tUndoRegionLinkChange *item = GateUndoItemFor<tUndoRegionLinkChange>(
        undo, Layout, QStringLiteral("Change Region Link"), QStringLiteral("invalid undo passed to tGateManager.linkGate"));
    if (item) {
        item->GateNumber = gate.number;
        item->OldLink.assign(gate.Link);
    }
}

bool tgatemanager::AnyGateLinkedTo(const tGateLinkData &key) const
{
    for (int i = 0; i < MyGateList.Count(); ++i)
        if (MyGateList.GetGate(i)->IsLinkedTo(key))
            return true;
    return false;
}

void tgatemanager::GetLinkedGateNumbers(const tGateLinkData &key, tintlist &numbers) const
{
    for (int i = 0; i < MyGateList.Count(); ++i)
        if (MyGateList.GetGate(i)->IsLinkedTo(key))
            numbers.AddInt(MyGateList.GetGate(i)->number);
}

// ---- aliases ----------------------------------------------------------------------------

bool tgatemanager::IsAlias(const QString &name) const
{
    // Names are compared without regard to case, and the whole text must be the name: an alias
    // inside a longer formula is not found.
    for (const QString &line : gateFormulaAliasList)
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString tgatemanager::GetAliasName(int index) const
{
    // value() gives an empty line for an index out of range instead of failing.
    return NameOfLine(gateFormulaAliasList.value(index));
}

QString tgatemanager::GetAliasFormula(const QString &name) const
{
    for (const QString &line : gateFormulaAliasList)
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0)
            return ValueOfLine(line);
    return {};
}

QString tgatemanager::ExpandAlias(const QString &text) const
{
    // An alias with an empty formula gives back the text itself here, whereas CompileFormula
    // compiles the empty formula, which passes every event.
    const QString formula = IsAlias(text) ? GetAliasFormula(text) : QString();
    return formula.isEmpty() ? text : formula;
}

QStringList tgatemanager::UsedGateFormsWithAliases() const
{
    QStringList forms = usedgateforms;
    for (int i = 0; i < GetAliasCount(); ++i) {
        const QString name = GetAliasName(i);
        // Ignoring case keeps an alias from being listed again under another spelling.
        if (!forms.contains(name, Qt::CaseInsensitive))
            forms << name;
    }
    return forms;
}

QStringList &tgatemanager::GetUsedGateForms()
{
    // The merged list is stored, so alias names become lasting entries of usedgateforms and stay
    // there when the alias is removed. Calling it again adds nothing new.
    usedgateforms = UsedGateFormsWithAliases();
    return usedgateforms;
}

void tgatemanager::GetFormulaNames(QStringList &strings)
{
    for (int i = 0; i < GetAliasCount(); ++i)
        strings << GetAliasName(i);
    strings << GetUsedGateForms();
}

// ---- formulas ---------------------------------------------------------------------------

tgateinstarr tgatemanager::CompileFormula(const QString &text) const
{
    // Replaces one level only: an alias name inside the alias formula is read as plain formula
    // text.
    const QString formula = IsAlias(text) ? GetAliasFormula(text) : text;
    gate_formula::TTokenizeResult r = gate_formula::TokenizeFormula(formula);
    for (const QString &problem : r.problems)
        Notifier().Error(kCaption, problem);
    for (const gate_formula::TEvaluationProblem &p : gate_formula::FindEvaluationProblems(r.tokens))
        if (p.code != gate_formula::kBadNumber) // already reported by the tokenizer, with its digits
            Notifier().Error(kCaption, p.Message());
    // Tokens are returned even after problems were reported; the evaluator has a defined answer
    // for them. Without std::move the vector would be copied, because it is a member of a local
    // and not a local itself.
    return std::move(r.tokens);
}

bool tgatemanager::CompileFormulaQuietly(const QString &text, tgateinstarr &tokens) const
{
    const QString formula = IsAlias(text) ? GetAliasFormula(text) : text;
    gate_formula::TTokenizeResult r = gate_formula::TokenizeFormula(formula);
    // `tokens` is written on success only, so on false the caller still has its former formula.
    if (!r.problems.isEmpty())
        return false;
    for (const gate_formula::TEvaluationProblem &p : gate_formula::FindEvaluationProblems(r.tokens))
        if (p.code != gate_formula::kBadNumber)
            return false;
    tokens = std::move(r.tokens);
    return true;
}

tgateinstarr tgatemanager::GetFormulaGateNumbers(const QString &text) const
{
    const QString formula = IsAlias(text) ? GetAliasFormula(text) : text;
    tgateinstarr numbers;
    // Everything from kOpen up is an operator or kBadNumber and drops out. Repeats stay: "2A3O2"
    // gives 2, 3, 2.
    for (int32_t t : gate_formula::TokenizeFormula(formula).tokens)
        if (t < gate_formula::kOpen)
            numbers.push_back(t);
    return numbers;
}

bool tgatemanager::FormulaUsesGate(const QString &text, int32_t number) const
{
    // Gate 0 counts as used by every formula that is not empty, whether or not its text names it.
    if (number == 0)
        return !text.isEmpty();
    const tgateinstarr numbers = GetFormulaGateNumbers(text);
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

bool tgatemanager::TestEvent(const tCell &cell, const tgateinstarr &compiled) const
{
    const tlogtablelookup &table = LogTable();
    // Gates are looked up by number for each event, so changes to them take effect without
    // compiling again. A missing gate passes, and N turns that around: "N7" without a gate 7 fails
    // every event.
    return gate_formula::EvaluateTokens(compiled, [&](int32_t number) {
        const Tgate *gate = FindGate(number);
        return !gate || GateContainsEvent(*gate, cell, table);
    });
}

bool tgatemanager::TestEventSingleGate(const tCell &cell, int32_t number) const
{
    return TestEvent(cell, tgateinstarr{number});
}

TEventBitSet tgatemanager::EvaluateFormulaBulk(const tgateinstarr &compiled, const TGateEventColumns &events) const
{
    return PrepareFormulaBulk(compiled).Evaluate(events);
}

tgatemanager::TBulkFormula tgatemanager::PrepareFormulaBulk(const tgateinstarr &compiled) const
{
    // Numbers are resolved to gates once instead of per event. The result points to gates and a
    // log table it does not own, so it must not be used after one of its gates is deleted or the
    // gate list is replaced.
    TBulkFormula formula{TFormulaProgram::FromTokens(compiled), {}, &LogTable()};
    // A missing gate is stored as nullptr and not left out, because gates[i] must belong to
    // program.Gates()[i].
    for (int32_t number : formula.program.Gates())
        formula.gates.push_back(FindGate(number));
    return formula;
}

TEventBitSet tgatemanager::TBulkFormula::Evaluate(const TGateEventColumns &events) const
{
    return FormulaMembership(program, gates, events, *logTable);
}

bool tgatemanager::ValidateFormula(const QString &text)
{
    // Empty text and alias names are accepted without a look at the alias formula, and are not
    // added to usedgateforms here.
    if (text.isEmpty() || IsAlias(text))
        return true;
    const QString error = gate_formula::FormulaTextError(text);
    if (!error.isEmpty()) {
        Notifier().Error(kCaption, error);
        return false;
    }
    if (!usedgateforms.contains(text, Qt::CaseInsensitive))
        usedgateforms << text;
    // Missing gates only cause warnings; the formula is already stored and still counts as valid.
    ReportMissingGates(text);
    return true;
}

void tgatemanager::ReportMissingGates(const QString &text) const
{
    // Goes through the numbers with their repeats, so "7O7" without a gate 7 warns twice.
    for (int32_t n : GetFormulaGateNumbers(text))
        if (!GateNumberExists(n))
            Notifier().Warning(kCaption, QStringLiteral("Warning: Gate %1 does not exists.").arg(n));
}

bool tgatemanager::isValidGate(QObject *sender)
{
    // On invalid text the focus goes back to the edit, while StandardGateExit only returns false.
    return ValidateFromEdit(
        sender, QStringLiteral("TGateManager.isValidGate(sender:TObject) was called, and sender is not a valid Tcombobox"),
        true);
}

bool tgatemanager::StandardGateExit(QObject *sender)
{
    return ValidateFromEdit(sender, QStringLiteral("Invalid sender passed to StandardGateExit"), false);
}

bool tgatemanager::ValidateFromEdit(QObject *sender, const QString &wrongSender, bool refocus)
{
    // The cast gives null for a null sender as well as for an object that is no formula edit, and
    // both raise the exception.
    auto *edit = dynamic_cast<IGateFormulaEdit *>(sender);
    if (!edit)
        throw Exception(wrongSender);
    const bool valid = ValidateFormula(edit->FormulaText());
    // The items are set again because ValidateFormula may just have added this formula to the used
    // ones.
    if (valid)
        edit->SetFormulaItems(GetUsedGateForms());
    else if (refocus)
        edit->FocusFormula();
    return valid;
}

bool tgatemanager::IsGateChar(QChar ch)
{
    // These are the characters TokenizeFormula understands, plus 8, the backspace, so that typed
    // text can still be corrected. A new operator letter has to be added in both places.
    return ch == QChar(8) || QStringLiteral(" ()0123456789ANOXanox").contains(ch);
}

// ---- streams ----------------------------------------------------------------------------

void tgatemanager::LoadFromStream(QIODevice &stream)
{
    // Reading into a separate manager means that an exception from a broken stream leaves this one
    // as it was. Only the three lists are then taken over; the former gates are destroyed, and
    // pointers to them end here.
    tgatemanager fresh;
    ReadComponentStreamInto(stream, fresh);
    MyGateList = std::move(fresh.MyGateList);
    gateFormulaAliasList = std::move(fresh.gateFormulaAliasList);
    usedgateforms = std::move(fresh.usedgateforms);
    GatesChanged();
}

void tgatemanager::SaveToStream(QIODevice &stream)
{
    WriteComponentStream(stream, *this);
}

void tgatemanager::LoadV1Regions(QIODevice &stream)
{
    constexpr int kV1GateCount = 10;
    // Gates are collected aside, so a read that throws half way adds none of them to the manager.
    tgatelist read;
    for (int i = 1; i <= kV1GateCount; ++i) {
        auto gate = std::make_unique<Tgate>();
        gate->LegacyRead = true;
        ReadComponentStreamInto(stream, *gate);
        // An invalid entry still uses up its number: if the third is invalid, the fourth gate
        // remains number 4.
        if (gate->gatetype == gt_invalidFromV1)
            continue;
        // The size comes first, because BuildGateBits fills a raster of that size.
        gate->Setbitsize(kRasterSide);
        gate->BuildGateBits();
        gate->number = i;
        read.Add(std::move(gate));
    }
    // Taking from the front keeps the order. The gates are appended to those already present,
    // which are not replaced.
    while (read.Count() > 0)
        MyGateList.Add(read.Extract(0));
    GatesChanged();
}

void tgatemanager::WriteProperties(TWriter &w)
{
    w.WriteStringsProperty(QStringLiteral("gateFormulaAliasList"), gateFormulaAliasList);
    // Saving merges the alias names into usedgateforms, so writing also changes the manager.
    w.WriteStringsProperty(QStringLiteral("usedgateforms"), GetUsedGateForms());
}

bool tgatemanager::ReadProperty(const QString &name, TReader &r)
{
    if (name == QLatin1String("gateFormulaAliasList"))
        gateFormulaAliasList = r.ReadStrings();
    else if (name == QLatin1String("usedgateforms"))
        usedgateforms = r.ReadStrings();
    else
        return false;
    return true;
}

void tgatemanager::DefineProperties(TFiler &f)
{
    f.DefineProperty(
        QStringLiteral("MyGateList"),
        [this](TReader &r) {
            const qint64 n = r.ReadInteger();
            if (n < 0)
                r.Fail(QStringLiteral("Invalid gate count %1").arg(n));
            r.CheckCount(n, 8);
            // Gates are appended without clearing the list first; LoadFromStream therefore reads
            // into a fresh manager.
            for (qint64 i = 0; i < n; ++i) {
                auto gate = std::make_unique<Tgate>();
                ReadComponentInto(r, *gate);
                MyGateList.Add(std::move(gate));
            }
        },
        [this](TWriter &w) {
            // The reader takes this count to know how many nested gates follow, so it must come
            // first and match the loop.
            w.WriteInteger(MyGateList.Count());
            for (int i = 0; i < MyGateList.Count(); ++i)
                WriteComponent(w, *MyGateList.GetGate(i));
        },
        true);
}
