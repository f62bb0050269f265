#pragma once

// The enumerations and small records that every subsystem speaks in. Streams store the
// enumerations by ordinal (a byte or an identifier of the component stream), so the order of
// every enumerator is part of the file formats and must never change.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <array>
#include <cstdint>

enum Tscale : uint8_t { scl_lin, scl_log4, scl_log3, scl_unknown };

enum T2dtype : uint8_t { dt_Dot, dt_Density, dt_Contour, dt_ColorDot, dt_Surface };

enum tgatetype : uint8_t {
    gt_nothing, gt_marker, gt_rectangle, gt_ellipse, gt_polygon, gt_freeform, gt_quadrant,
    gt_invalidFromV1
};

enum TRegionQuadType : uint8_t {
    rq_None, rq_UL, rq_UR, rq_LL, rq_LR, rq_Upper, rq_Lower, rq_Left, rq_Right, rq_Region
};

enum TQuadPos : uint8_t { qp_ul, qp_ur, qp_ll, qp_lr, qp_upper, qp_lower, qp_left, qp_right };

enum TPictureFormat : uint8_t { pfJPG, pfBitmap, pfMetafile };

enum TConcStat : uint8_t { csnone, csbeads, csflow };

enum TDerivePlotTitles : uint8_t { dptFcsFile, dptParamLabelSet, dptSpecifiedText };

enum tshowdots : uint8_t { sdMan, sdShow25, sdShow50, sdShow75, sdShow100 };

enum tsaveitem : uint8_t { si_Labels, si_BatchTrack, si_Regions, si_ChanCalib };

// How a layout stores its data files: not at all, as links, or embedded whole.
enum TFcsStreamType : uint8_t { fst_NoFiles, fst_link, fst_Embed };

// A set of tsaveitem, bit n for the item of ordinal n (stored as one byte).
class tsaveitems
{
public:
    constexpr tsaveitems() = default;
    constexpr tsaveitems(std::initializer_list<tsaveitem> items)
    {
        for (tsaveitem i : items)
            m_bits |= uint8_t(1u << i);
    }
    static constexpr tsaveitems FromByte(uint8_t bits)
    {
        tsaveitems s;
        s.m_bits = bits & 0x0F;
        return s;
    }
    constexpr uint8_t ToByte() const { return m_bits; }
    constexpr bool Contains(tsaveitem i) const { return m_bits & (1u << i); }
    constexpr void Include(tsaveitem i) { m_bits |= uint8_t(1u << i); }
    constexpr void Exclude(tsaveitem i) { m_bits &= uint8_t(~(1u << i)); }
    constexpr bool operator==(const tsaveitems &) const = default;

private:
    uint8_t m_bits = 0;
};

enum tBackroundType : uint8_t { br_image, br_solid, br_gradient, br_none };

enum tImagePlace : uint8_t { ip_stretch, ip_center };

enum TStats1DType : uint8_t {
    s1d_none, s1d_HistNum, s1d_Filename, s1d_ParamName, s1D_GateForm, s1d_MarkerName, s1d_Low,
    s1d_High, s1d_NumEvents, s1d_PerTotal, s1d_Median, s1d_Mean, s1d_arithMean, s1d_CV, s1d_RCV,
    s1d_5ile, s1d_95ile, s1d_25ile, s1d_75ile, s1d_PeakVal, s1d_PeakChan, s1d_Conc, s1d_PercPos,
    s1d_M0, s1d_paramNum, s1d_PerGated
};

enum TStats2DType : uint8_t {
    s2d_none, s2d_xmean, s2d_ymean, s2d_xArithMean, s2d_yArithMean, s2d_NumOfEvents,
    s2d_PercOfGated, s2D_PercOfAll, s2d_Concentration, s2d_OvName, s2d_fileName, s2d_GatingForm,
    s2d_RegName
};

// The one-byte class code that precedes every element of an object stream.
enum tStreamClassType : uint8_t {
    ct_none = 0,
    ct_dataCoreForm = 1,
    ct_Plot2dFcs = 2,
    ct_Plot1dFcs = 3,
    ct_marker = 4,
    ct_quad = 5,
    ct_gate = 6,
    ct_Stats1D = 7,
    ct_stats2DRegion = 8,
    ct_stats2DQuads = 9,
    ct_picture = 10,
    ct_FcsRichEditCoreForm = 11,
    ct_SlideContainer = 12,
    ct_Plot1DFcsRichCoreForm = 13,
    ct_ImageCoreObject = 14,
    ct_Plot2DFcsRichCoreForm = 15,
    ct_slide = 16
};

// Names of the enumerators in order, for the component stream's identifier values and for
// messages. Index = ordinal. Every stream that stores one of these enumerations writes these
// names (the option records through TEnumNames as well).
inline constexpr std::array<const char *, 4> kTscaleNames{"scl_lin", "scl_log4", "scl_log3", "scl_unknown"};
inline constexpr std::array<const char *, 5> kTshowdotsNames{"sdMan", "sdShow25", "sdShow50", "sdShow75", "sdShow100"};
inline constexpr std::array<const char *, 3> kTFcsStreamTypeNames{"fst_NoFiles", "fst_link", "fst_Embed"};
const QList<const char *> &TscaleNames();
const QList<const char *> &tshowdotsNames();
const QList<const char *> &tBackroundTypeNames();
const QList<const char *> &tImagePlaceNames();

// Colours are kept as the Int32 0x00BBGGRR that the files store.
using TColor = int32_t;

// Rectangles keep the four edges (left, top, right, bottom): right and bottom are the
// first pixel outside, unlike QRect's inclusive right()/bottom().
struct TRect
{
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    constexpr bool operator==(const TRect &) const = default;
    static constexpr TRect FromLTRB(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
    static TRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

struct TPoint
{
    int32_t X = 0, Y = 0;
    constexpr bool operator==(const TPoint &) const = default;
};

struct TDblPoint
{
    double X = 0, Y = 0;
    constexpr bool operator==(const TDblPoint &) const = default;
};

using tIntArray = QVector<int32_t>;
using tDoubleArray = QVector<double>;
using tDoubleArray2D = QVector<tDoubleArray>;
using tBoolArr = QVector<bool>;
using tRectArr = QVector<TRect>;
using t1drectarr = QVector<TRect>;
using t1Dtpointarr = QVector<TPoint>;
using tDblPointArr = QVector<TDblPoint>;
using tScaleArr = QVector<Tscale>;
using TCellValArr = QVector<int32_t>;
using tGateValArr = QVector<uint8_t>;
using tRangeArr = QVector<int32_t>;
using TStreamClassTypeArr = QVector<tStreamClassType>;

// One event of a data file with what gating, compensation and statistics need of it.
// Index p of each array is parameter p + 1.
struct tCell
{
    int32_t count = 0;     // number of parameters
    tRangeArr range;       // each parameter's range ($PnR)
    TCellValArr value;     // the event's stored value of each parameter
    tGateValArr gateValue; // the value reduced to 0..255 for the 256 x 256 gate rasters
    tScaleArr scale;
};

// Gives the target its own copies of the source's four arrays; the count is deliberately
// left as the target had it (callers size it themselves).
void CopyCellArrays(const tCell &source, tCell &target);
