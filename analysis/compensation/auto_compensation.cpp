/*
 * Works out spillover terms from single-stain control files. For each control the calculator opens
 * its files through the layout and averages the linear values of the gated events, which gives one
 * stained mean vector and one background value. These become a spill matrix, then a normalised
 * matrix, then its checked inverse, whose negated elements between different parameters are the
 * terms. The stored result is replaced in the last step alone, so a cancelled or failed run leaves
 * the former one in place.
 */
#include "analysis/compensation/auto_compensation.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/compensation/lu_decomposition.h"
#include "fcsdata/fcs_file.h"
#include "foundation/layout_interfaces.h"
#include "foundation/value_conversions.h"

#include <QFileInfo>

#include <cmath>

namespace
{

// Opens a control file through the layout and closes it again when done, whatever happens.
class TOpenedControl
{
public:
    TOpenedControl(ILayoutWithFcsFiles &files, const QString &name) : m_files(files), m_fcs(files.OpenFcs(name, 0)) {}
    ~TOpenedControl()
    {
        if (m_fcs)
            m_files.CloseFcs(m_fcs, true);
    }
    // A copy would close the same file a second time in its destructor.
    TOpenedControl(const TOpenedControl &) = delete;
    TOpenedControl &operator=(const TOpenedControl &) = delete;
    Tfcs *File() const { return m_fcs; }

private:
    ILayoutWithFcsFiles &m_files;
    Tfcs *m_fcs;
};

QString ShortName(const QString &path)
{
    return QFileInfo(path).fileName();
}

using TMatrix = std::vector<tDoubleArray>;

// M[i][j]: stained mean of control i in the parameter of control j, less the background of
// control j in its own parameter.
TMatrix SpillMatrix(const tAutoCompensationInfoList &infos, const std::vector<tDoubleArray> &stained,
                    const tDoubleArray &background)
{
    const int n = infos.Count();
    TMatrix m(size_t(n), tDoubleArray(n, 0.0));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int32_t p = infos.Item(j)->Parameter;
            if (p < 1 || p > stained[size_t(i)].size())
                throw EAutoCompensation(QStringLiteral("Parameter %1 is not a parameter of the stained control %2")
                                            .arg(p)
                                            .arg(ShortName(infos.Item(i)->StainedFile)));
            // Parameters count from 1 and arrays from 0, hence p - 1. With a stained mean of 500
            // for control 0 in the parameter of control 1, and a background of 20 for control 1,
            // m[0][1] becomes 480.
            m[size_t(i)][j] = stained[size_t(i)][p - 1] - background[j];
        }
    }
    return m;
}

// A (1-based): 1 on the diagonal, each other element divided by the sum of its whole row.
tDoubleArray2D NormalisedMatrix(const tAutoCompensationInfoList &infos, const TMatrix &m)
{
    const int n = int(m.size());
    // One row and one column more than n, so that indices can run from 1; row 0 and column 0 stay
    // zero.
    tDoubleArray2D a(n + 1, tDoubleArray(n + 1, 0.0));
    for (int r = 0; r < n; ++r) {
        double sum = 0;
        for (int c = 0; c < n; ++c)
            sum += m[size_t(r)][c];
        // The sum is the divisor below. Differences can be negative, so a row of 50 and -50 adds
        // up to 0 and is refused.
        if (sum == 0 || !std::isfinite(sum))
            throw EAutoCompensation(
                QStringLiteral("The signals of the control for parameter %1 (%2) add up to %3 over the chosen "
                               "parameters; no spillover can be computed from it.")
                    .arg(infos.Item(r)->Parameter)
                    .arg(ShortName(infos.Item(r)->StainedFile))
                    .arg(sum));
        // A first row of 900 and 100 adds up to 1000 and gives 1 and 0.1.
        for (int c = 0; c < n; ++c)
            a[r + 1][c + 1] = r == c ? 1.0 : m[size_t(r)][c] / sum;
    }
    return a;
}

// Largest column sum of absolute values. A matrix without rows gives n = -1, runs no loop and
// yields 0.
double OneNorm(const tDoubleArray2D &a)
{
    double norm = 0;
    const int n = int(a.size()) - 1;
    for (int c = 1; c <= n; ++c) {
        double column = 0;
        for (int r = 1; r <= n; ++r)
            column += std::fabs(a[r][c]);
        norm = std::max(norm, column);
    }
    return norm;
}

// The inverse of A, refused when A is singular or so ill-conditioned that the factors would
// be noise: LU replaces a zero pivot by a tiny number and goes on, and nothing raises on the
// huge values that follow.
tDoubleArray2D CheckedInverse(tDoubleArray2D a)
{
    const double normA = OneNorm(a);
    tDoubleArray2D b;
    int replaced = 0;
    try {
        replaced = InvertMatrix(a, b);
    } catch (const ESingularMatrix &) {
        // A count above 0 makes the test below refuse the matrix, so b need not hold anything
        // meaningful here.
        replaced = 1;
    }
    // The norm of A times the norm of its inverse is the condition number: near 1 for controls
    // that hardly spill into each other, and growing as two rows become alike. At 1e10 about ten
    // of the sixteen digits of a double are lost.
    const double condition = normA * OneNorm(b);
    if (replaced > 0 || !std::isfinite(condition) || condition > tAutoCompensationCalculator::MaxCondition)
        throw EAutoCompensation(QStringLiteral(
            "The controls do not give a usable compensation: their spillover matrix is singular or nearly so. "
            "Check that each control is stained for a different parameter and shows its dye."));
    return b;
}

} // namespace

void tAutoCompensationInfo::Assign(const tAutoCompensationInfo &source)
{
    UnstainedFile = source.UnstainedFile;
    UnstainedGate = source.UnstainedGate;
    StainedFile = source.StainedFile;
    StainedGate = source.StainedGate;
    Parameter = source.Parameter;
}

void tAutoCompensationInfo::SetOnLayout(QObject *layout)
{
    auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(layout);
    if (!files)
        throw Exception(
            QStringLiteral("onLayout does not support IlayoutWithFcsFiles in tAutoCompensationInfo.setOnLayout"));
    m_files = files;
}

tDoubleArray tAutoCompensationInfo::MeanVector(const Tfcs &file, const QString &gateFormula) const
{
    const tgateinstarr compiled = m_gates->CompileFormula(gateFormula);
    tDoubleArray sum(std::max(file.ParamCount, 0), 0.0);
    tDoubleArray linear;
    tCell cell;
    int64_t passed = 0;
    for (qint32 e = 1; e <= file.EventCount; ++e) {
        file.getwholecell(e, cell);
        // The gate sees the event as it was read; conversion to linear comes afterwards and only
        // for events that pass.
        if (!m_gates->TestEvent(cell, compiled))
            continue;
        convertParametersToLinear(cell, TParamIndexSet(), linear);
        for (qsizetype p = 0; p < sum.size() && p < linear.size(); ++p)
            sum[p] += linear[p];
        ++passed;
    }
    if (passed > 0)
        for (double &v : sum)
            v /= double(passed);
    return sum;
}

double tAutoCompensationInfo::UnstainedMean() const
{
    if (UnstainedFile.isEmpty())
        return 0;
    TOpenedControl control(*m_files, UnstainedFile);
    if (!control.File())
        return 0;
    const tDoubleArray means = MeanVector(*control.File(), UnstainedGate);
    if (Parameter < 1 || Parameter > means.size())
        throw EAutoCompensation(QStringLiteral("Parameter %1 is not a parameter of the unstained control %2")
                                    .arg(Parameter)
                                    .arg(ShortName(UnstainedFile)));
    return means[Parameter - 1];
}

tDoubleArray tAutoCompensationInfo::StainedMeans() const
{
    TOpenedControl control(*m_files, StainedFile);
    // A missing background can stand as 0, but without this file the control has no row in the
    // spill matrix, so the run cannot go on.
    if (!control.File())
        throw EAutoCompensation(QStringLiteral("The stained control %1 could not be opened").arg(StainedFile));
    return MeanVector(*control.File(), StainedGate);
}

tAutoCompensationInfo &tAutoCompensationInfoList::Add()
{
    // Each control has its own allocation, so the reference returned stays valid while further
    // controls are added.
    m_items.push_back(std::make_unique<tAutoCompensationInfo>());
    return *m_items.back();
}

tAutoCompensationInfo *tAutoCompensationInfoList::Item(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

int tAutoCompensationInfoList::IndexOfParameter(int32_t parameter) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_items[size_t(i)]->Parameter == parameter)
            return i;
    return -1;
}

void tAutoCompensationInfoList::SetInfoList(const tAutoCompensationInfoList &source)
{
    // Copying a list onto itself would replace its controls by ones without layout and gate
    // manager and leave earlier references dangling.
    if (&source == this)
        return;
    std::vector<std::unique_ptr<tAutoCompensationInfo>> copies;
    for (const auto &info : source.m_items) {
        copies.push_back(std::make_unique<tAutoCompensationInfo>());
        copies.back()->Assign(*info);
    }
    // Moved in only once every copy exists, so an exception on the way leaves the list as it was.
    m_items = std::move(copies);
}

void tAutoCompensationCalculator::SetOnLayout(QObject *layout)
{
    if (!QueryLayoutInterface<ILayoutWithFcsFiles>(layout))
        throw Exception(
            QStringLiteral("onLayout does not support IlayoutWithFcsFiles in tAutoCompensationCalculator.setOnLayout"));
    m_layout = layout;
}

bool tAutoCompensationCalculator::calculateCompItems()
{
    if (!m_gates || !m_layout)
        throw Exception(QStringLiteral("Cannot calculateCompItems before setting required objects"));
    const int n = m_infos.Count();
    int fileCount = 0;
    // One step for the stained file and one more for a named unstained file. A file shared by two
    // controls counts twice, as it is read twice.
    for (int k = 0; k < n; ++k)
        fileCount += m_infos.Item(k)->UnstainedFile.isEmpty() ? 1 : 2;
    int done = 0;
    if (m_feedback)
        m_feedback->Started(fileCount);
    // Before each file: false when the user gave up.
    auto mayGoOn = [&] { return !m_feedback || !m_feedback->Cancelled(); };
    auto fileDone = [&] {
        if (m_feedback)
            m_feedback->FileDone(++done);
    };
    std::vector<tDoubleArray> stained;
    tDoubleArray background(n, 0.0);
    for (int k = 0; k < n; ++k) {
        tAutoCompensationInfo &info = *m_infos.Item(k);
        // Set on every run, because the copies made by SetInfoList carry neither gate manager nor
        // layout.
        info.SetGateManager(m_gates);
        info.SetOnLayout(m_layout);
        if (!mayGoOn())
            return false;
        stained.push_back(info.StainedMeans());
        fileDone();
        if (!info.UnstainedFile.isEmpty()) {
            if (!mayGoOn())
                return false;
            // An unstained file that does not open gives 0 and still counts as a step, so done
            // ends at fileCount.
            background[k] = info.UnstainedMean();
            fileDone();
        }
    }
    // Catches a cancel that came during the last file; after this the feedback is not asked again.
    if (!mayGoOn())
        return false;
    const tDoubleArray2D b = CheckedInverse(NormalisedMatrix(m_infos, SpillMatrix(m_infos, stained, background)));
    tCompensationCollection result;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int32_t source = m_infos.Item(i - 1)->Parameter, target = m_infos.Item(j - 1)->Parameter;
            // Skips the diagonal and also pairs of separate controls that share a parameter.
            if (source == target)
                continue;
            tCompensationItem &item = result.Add();
            item.SourceParm = source;
            item.TargetParm = target;
            // If A has the rows (1, 0.1) and (0, 1), its inverse has (1, -0.1) and (0, 1), and the
            // term from the first parameter to the second gets SubPerc 0.1.
            item.SubPerc = -b[i][j];
            item.Active = true;
        }
    }
    m_result = std::move(result);
    return true;
}
