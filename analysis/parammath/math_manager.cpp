/*
 * Saves and loads a math sequence and runs it on data files with undo and change notices. For each
 * item on each file a run records an undo step, lets TMathEvaluation compute and store, and keeps
 * the step only when the values were accepted. RunOnFcsList collects the steps in one compound
 * item, while PerformItem pushes its single step directly. The undo manager and the notice service
 * are both reached through Layout, and the computation goes ahead without them.
 */
#include "analysis/parammath/math_manager.h"

#include "analysis/compensation/compensation_manager.h"
#include "analysis/parammath/math_evaluation.h"
#include "analysis/parammath/math_undo.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "platform/storage/compound_storage.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>

namespace {

const QByteArray kPayloadTag("mathmgr");
// Written both as the payload's byte and as the storage's "Version", and compared for equality on
// loading. After a change, payloads with the old number raise an error and storages with it are
// skipped silently.
constexpr quint8 kPayloadVersion = 2;
const QString kStorageName = QStringLiteral("Math Manager");

TUndoManager *UndoManagerOf(IBaseLayout *layout) { return layout ? layout->GetUndoManager() : nullptr; }

} // namespace

TMathManager::TMathManager() = default;
TMathManager::~TMathManager() = default;

// Copies only what is stored. Layout, RegionGate, CompensationManager and Options belong to the
// target and stay, which lets LoadFromPayload read into a bare manager and assign from it.
void TMathManager::Assign(const TMathManager &source)
{
    if (&source == this)
        return;
    m_mathList.Assign(source.m_mathList);
    performOnLoad = source.performOnLoad;
}

void TMathManager::Assign(const IStreamPersistent &source)
{
    const auto *manager = dynamic_cast<const TMathManager *>(&source);
    if (!manager)
        throw Exception(QStringLiteral("Invalid type passed to TMathManager.assign"));
    Assign(*manager);
}

// ---- stored forms ----------------------------------------------------------------------

void TMathManager::WriteProperties(TWriter &writer)
{
    writer.WriteBooleanProperty(QStringLiteral("performOnLoad"), performOnLoad);
    m_mathList.Write(writer, QStringLiteral("mathList"));
}

bool TMathManager::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("performOnLoad"))
        performOnLoad = reader.ReadBoolean();
    else if (name == QLatin1String("mathList"))
        m_mathList.Read(reader);
    else
        return false;
    return true;
}

// LoadFromPayload reads these three parts in the same order, so both must change together.
void TMathManager::SaveToPayload(QIODevice &device)
{
    WriteRawBytes(device, kPayloadTag);
    WriteRawUInt8(device, kPayloadVersion);
    WriteComponentStream(device, *this);
}

void TMathManager::LoadFromPayload(QIODevice &device)
{
    // A device with fewer bytes returns a shorter array, so an empty or cut-off file fails here
    // too.
    if (device.read(kPayloadTag.size()) != kPayloadTag)
        throw Exception(QStringLiteral("The file is not a valid Parameter Math Sequence file."));
    char version = 0;
    if (!device.getChar(&version) || quint8(version) != kPayloadVersion)
        throw Exception(QStringLiteral("The file is not a valid version 2 Parameter Math Sequence file."));
    // Read into a temporary manager, so an exception from the stream leaves this one untouched.
    TMathManager loaded;
    ReadComponentStreamInto(device, loaded);
    Assign(loaded);
}

void TMathManager::SaveToStorage(Storage &storage)
{
    Storage &own = storage.CreateStorage(kStorageName);
    own.WriteInt32(QStringLiteral("Version"), kPayloadVersion);
    QBuffer data;
    data.open(QIODevice::WriteOnly);
    SaveToPayload(data);
    own.WriteStream(QStringLiteral("Data"), data.data());
}

void TMathManager::LoadFromStorage(const Storage &storage)
{
    // The tests run left to right: "Version" is read only once the storage and the stream are
    // known to exist.
    const Storage *own = storage.FindStorage(kStorageName);
    if (!own || !own->StreamExists(QStringLiteral("Version"))
        || own->ReadInt32(QStringLiteral("Version")) != kPayloadVersion)
        return;
    QByteArray bytes = own->ReadStream(QStringLiteral("Data"));
    // QBuffer works on the array it is given, so bytes must live as long as data.
    QBuffer data(&bytes);
    data.open(QIODevice::ReadOnly);
    LoadFromPayload(data);
}

// ---- runs ------------------------------------------------------------------------------

bool TMathManager::EvaluateItem(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate)
{
    // UseComp is looked up again at each evaluation. An item with -1, or a manager without
    // CompensationManager, is computed with no set.
    const ICompensationSet *compensation =
        item.UseComp != -1 && CompensationManager ? CompensationManager->CompByID(item.UseComp) : nullptr;
    TMathEvaluation evaluation(fcs, item, gate, compensation, Options);
    return evaluation.Run();
}

void TMathManager::NotifyChanged(const tfcslist &files) const
{
    if (files.Count() == 0)
        return;
    if (auto *service = QueryLayoutInterface<ILayoutWithFcsFiles>(Layout))
        service->NotifyFilesChanged(files, true, nullptr);
}

void TMathManager::RunOnFcsList(const tfcslist &files)
{
    auto compound = std::make_unique<TundoCollection>(QStringLiteral("Run parameter math sequence"));
    tfcslist changed;
    // Shared by the normal and the error path. It moves compound away, so it must run only once
    // per call; a run with no stored result pushes no undo item.
    const auto finish = [&]() {
        if (TUndoManager *undo = UndoManagerOf(Layout); undo && compound->Items.Count() > 0)
            undo->AddItem(std::move(compound));
        NotifyChanged(changed);
    };
    try {
        for (int f = 0; f < files.Count(); ++f) {
            Tfcs *fcs = files.GetFcs(f);
            if (!fcs)
                continue;
            // The whole sequence finishes on one file before the next file starts.
            for (int i = 0; i < m_mathList.Count(); ++i) {
                const TMathItem &item = m_mathList.Items(i);
                auto step = std::make_unique<TUndoFcsParameterChange>();
                if (Layout)
                    step->SetOnLayout(Layout);
                // Must come before EvaluateItem, which changes the file the step is meant to
                // restore.
                step->Record(*fcs, item.outputparm);
                // A refused item drops its step, and the run goes on with the next item.
                if (!EvaluateItem(*fcs, item, RegionGate))
                    continue;
                compound->Items.AddItem(std::move(step));
                // Three items stored on one file give three undo steps but a single entry in the
                // notice.
                if (changed.IndexOf(fcs) < 0)
                    changed.Add(fcs);
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    // Outside the try block, so an error raised in here cannot lead to a second call from the
    // handler.
    finish();
}

void TMathManager::RunOnFcs(Tfcs *fcs)
{
    tfcslist files;
    files.Add(fcs);
    RunOnFcsList(files);
}

// The gate comes from the caller; RegionGate is not consulted. When the evaluation fails or
// throws, the recorded step is destroyed unpushed and no notice is sent.
void TMathManager::PerformItem(Tfcs &fcs, const TMathItem &item, IFcsEventGate *gate)
{
    auto step = std::make_unique<TUndoFcsParameterChange>();
    if (Layout)
        step->SetOnLayout(Layout);
    step->Record(fcs, item.outputparm);
    if (!EvaluateItem(fcs, item, gate))
        return;
    if (TUndoManager *undo = UndoManagerOf(Layout))
        undo->AddItem(std::move(step));
    if (auto *service = QueryLayoutInterface<ILayoutWithFcsFiles>(Layout))
        service->NotifyFileChanged(&fcs, true, nullptr);
}

void TMathManager::ChangeSequence(const TMathItemCollection &list, bool newPerformOnLoad)
{
    if (TUndoManager *undo = UndoManagerOf(Layout)) {
        auto item = std::make_unique<TUndoFormulaSequenceChange>();
        // Records the manager before the two assignments below; afterwards the old list would be
        // lost.
        item->Record(*this);
        undo->AddItem(std::move(item));
    }
    SetmathList(list);
    performOnLoad = newPerformOnLoad;
}
