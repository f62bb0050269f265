/*
 * Builds a headless layout document for one test, with helpers that put objects on its pages,
 * write small data files and open them. The constructor registers the document classes and the
 * role fakes in one factory, creates the document with it, then gives the document pointers to the
 * options and prompts held beside it. A test queues answers in the prompts, calls the document,
 * then reads the counters and recorded arguments. An empty queue answers like Cancel, so an
 * unscripted question does not stop a test.
 */
#pragma once

// A layout document with a class factory of role fakes (support/fake_page_roles.h), the
// user's defaults, a recording notifier, a temporary folder for data files and scripted
// prompts.

#include "document/class_factory.h"
#include "document/export_data_info.h"
#include "document/layout_document.h"
#include "document/layout_fcs_files.h"
#include "document/on_slide_container.h"
#include "document/slide.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "pageobjects/useroptions/user_options.h"
#include "support/fake_page_roles.h"
#include "support/fcs_fixture_builder.h"
#include "support/recording_notifier.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Prompts answered from queues; every question asked is counted.
class ScriptedPrompts final : public ILayoutPrompts
{
public:
    bool AskOpenDataFile(const QString &, QString &fileName, int &kindChoice) override
    {
        ++openAsked;
        // On a cancel the caller's fileName and kindChoice stay as they were.
        if (openAnswers.empty())
            return false;
        fileName = openAnswers.front().first;
        kindChoice = openAnswers.front().second;
        openAnswers.pop_front();
        return true;
    }
    QString AskForDataFile(const QString &) override { return Next(dataFileAnswers, dataFileAsked); }
    QString AskSaveDataFile(const QString &title, const QString &) override
    {
        saveTitles.append(title);
        // saveAsked rises only when an answer was queued; with an empty queue the question shows
        // in saveTitles alone.
        return saveAnswers.empty() ? QString() : Next(saveAnswers, saveAsked);
    }
    bool AskDropPlots(const QString &fileName, bool several, TDropPlotOptions &options) override
    {
        dropAsked.append(fileName);
        dropSeveral.append(several);
        if (dropAnswers.empty())
            return false;
        options.Assign(dropAnswers.front());
        dropAnswers.pop_front();
        return true;
    }
    bool AskExportData(Tfcs &, const QList<int32_t> &parameters, TExportDataInfo &info) override
    {
        // Recorded before the answer is looked at, so a cancelled export still shows which
        // parameters were preselected.
        exportPreselected = parameters;
        if (!exportAnswer)
            return false;
        // Unlike the queues, this answer is not used up: it serves later questions too until the
        // test resets it.
        info = *exportAnswer;
        return true;
    }
    // Each answer is a name (empty: Cancel); the options are kept as they came.
    bool AskLayoutSaveName(QString &fileName, tSaveLayoutOptions &, const QString &folder) override
    {
        layoutSaveFolders.append(folder);
        const QString answer = Next(layoutSaveAnswers, layoutSaveAsked);
        // An empty queue and a queued empty name both end here, as Cancel.
        if (answer.isEmpty())
            return false;
        fileName = answer;
        return true;
    }
    void Beep() override { ++beeps; }

    std::deque<std::pair<QString, int>> openAnswers;
    std::deque<QString> dataFileAnswers, saveAnswers, layoutSaveAnswers;
    std::deque<TDropPlotOptions> dropAnswers;
    std::optional<TExportDataInfo> exportAnswer;
    int openAsked = 0, dataFileAsked = 0, saveAsked = 0, layoutSaveAsked = 0, beeps = 0;
    QStringList saveTitles, dropAsked, layoutSaveFolders;
    QList<bool> dropSeveral;
    QList<int32_t> exportPreselected;

private:
    static QString Next(std::deque<QString> &answers, int &count)
    {
        ++count;
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class LayoutDocumentFixture : public ::testing::Test
{
protected:
    LayoutDocumentFixture()
    {
        RegisterDocumentClasses(factory);
        RegisterRoleFakes(factory);
        options.SetDefaults();
        doc = std::make_unique<tnewchild>(&factory);
        doc->SetUserOptions(&options);
        doc->SetPrompts(&prompts);
    }
    // The document holds pointers to the options, the prompts and the factory, so it must go while
    // they are alive. As doc is the last member, the order of destruction would give the same.
    ~LayoutDocumentFixture() override { doc.reset(); }

    // index counts from 0 and must name an existing page, as the result is dereferenced at once.
    tslide &Page(int index) { return *doc->Slides().getslide(index); }
    tslide &Master() { return *doc->Slides().GetMasterSlide(); }

    // A container holding object on page (the current page by default), with the next
    // identifier, at the front of the z-order.
    TOnSlideContainer &Add(std::unique_ptr<Tcoreform> object, const TRect &bounds, tslide *page = nullptr)
    {
        auto container = std::make_unique<TOnSlideContainer>(doc.get());
        container->SetClassFactory(&factory);
        container->SetNewChild(doc.get());
        object->SetInternalID(doc->GetInternalIdManager()->NextID());
        object->SetBounds(bounds);
        container->SetContainee(std::move(object));
        // The document owns the container from here on; the reference stays usable until the
        // document gives the container up.
        TOnSlideContainer &added = *doc->AdoptContainer(std::move(container));
        tslide *target = page ? page : doc->Slides().GetCurrentSlide();
        added.SetParentSlide(target);
        // An object put on another page or on the master page starts hidden.
        added.SetVisible(target == doc->Slides().GetCurrentSlide());
        return added;
    }
    template <class T = FakePageObject>
    T &Object(TImageCoreObject &container)
    {
        // T must be a type the containee really has, since the cast is not checked.
        return *dynamic_cast<T *>(container.Containee());
    }

    // A list-mode data file of two parameters in the temporary folder.
    QString DataFile(const QString &name, const QString &amplification = "0,0", const QString &range = "1024")
    {
        // amplification and range shape the first parameter only; the second is fixed, and the
        // file holds three events.
        return FcsFixtureBuilder()
            .Parameter(16, range, amplification)
            .Parameter(16, "1024", "4,1")
            .Events({{1, 2}, {3, 4}, {5, 6}})
            .WriteTo(QDir(folder.path()).filePath(name));
    }
    Tfcs *Open(const QString &path) { return doc->FcsFiles().OpenFcs(path, 0); }

    RecordingNotifier notifier;
    ScriptedPrompts prompts;
    QTemporaryDir folder;
    tMyClassFactory factory;
    TUserOptions options;
    std::unique_ptr<tnewchild> doc;
};
