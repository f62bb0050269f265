/*
 * Walks a Windows metafile's records once, front to back, and builds SVG text as it goes. Creation
 * records fill a table of slots, and selecting a slot copies its pen, brush or font into the
 * current drawing state. Drawing records turn that state into attributes when they are met, so a
 * later change does not touch shapes already written. The window origin and extent work
 * differently: the last values read become the viewBox of the whole drawing.
 */
#include "app/wmf_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace
{
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
// More records than any picture needs: a damaged count cannot make the output grow without end.
constexpr size_t kMaxRecords = 4000000;

// Little-endian reads over bytes it does not own. The reads do not test the range themselves: call
// Has first.
struct TReader
{
    const unsigned char *data;
    size_t size;
    // Comparing n with what is left, instead of adding it to at, keeps a huge n from wrapping
    // around. The test of at must come first, or the subtraction would wrap.
    bool Has(size_t at, size_t n) const { return at <= size && n <= size - at; }
    uint16_t U16(size_t at) const { return uint16_t(data[at] | (data[at + 1] << 8)); }
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const { return uint32_t(U16(at)) | (uint32_t(U16(at + 2)) << 16); }
};

struct TPen
{
    bool none = false;
    int width = 0;
    uint32_t colour = 0;
};

struct TBrush
{
    bool none = false;
    uint32_t colour = 0xFFFFFF;
};

struct TFont
{
    int height = 12;
    int weight = 400;
    bool italic = false;
    std::string face = "sans-serif";
};

// One slot of the object table; kind tells which member counts. Other marks an object that changes
// nothing when selected.
struct TObject
{
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    TPen pen;
    TBrush brush;
    TFont font;
};

struct TRect
{
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What SAVEDC and RESTOREDC keep and bring back. The pen, brush and font are copies, so deleting a
// selected object leaves the state as it was.
struct TState
{
    TPen pen;
    TBrush brush;
    TFont font;
    uint32_t textColour = 0;
    int textAlign = 0;
    bool evenOdd = true;
    bool clipped = false;
    TRect clip;
    int clipId = -1;
};

// Red sits in the lowest byte: 0x0000FF gives "#ff0000" and 0xFF8000 gives "#0080ff".
std::string Colour(uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Makes text fit for element content and for double-quoted attributes. Codes below 0x20 and the
// bytes 0x80 to 0x9F are dropped.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c >= 0x20 && c < 0x80) {
                out += char(c);
            } else if (c >= 0xA0) { // Latin-1 to UTF-8
                // Two bytes per character: 0xE9 gives 0xC3 0xA9.
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            }
        }
    }
    return out;
}

class TSvgWriter
{
public:
    std::string body;
    std::string defs;
    TState state;
    std::vector<TState> saved;
    // Window units that cover one output pixel. It stays 1 without a placeable header, since the
    // output then has one pixel per unit.
    double unitsPerPixel = 1;
    // Kept outside TState so that RESTOREDC does not turn it back: two clip paths must not share
    // an id.
    int nextClip = 0;

    std::string Style(bool fill, bool stroke) const
    {
        std::string s;
        if (fill && !state.brush.none)
            s += " fill=\"" + Colour(state.brush.colour) + "\"" +
                 (state.evenOdd ? " fill-rule=\"evenodd\"" : " fill-rule=\"nonzero\"");
        else
            s += " fill=\"none\"";
        if (stroke && !state.pen.none) {
            // A pen width of 0 or less means one output pixel. A frame of 1440 units at 1440 per
            // inch is 96 pixels wide, so such a line is 15 units thick.
            const double width = state.pen.width > 0 ? state.pen.width : unitsPerPixel;
            s += " stroke=\"" + Colour(state.pen.colour) + "\" stroke-width=\"" + Number(width) + "\"";
        } else {
            s += " stroke=\"none\"";
        }
        if (state.clipped)
            s += " clip-path=\"url(#c" + std::to_string(state.clipId) + ")\"";
        return s;
    }

    // Works out the intersection here, so each clipPath is one plain rectangle with no reference
    // to the one before. An x range of 0 to 100 met by 50 to 200 leaves 50 to 100.
    void IntersectClip(const TRect &r)
    {
        TRect clip = r;
        if (state.clipped) {
            clip.left = std::max(clip.left, state.clip.left);
            clip.top = std::max(clip.top, state.clip.top);
            clip.right = std::min(clip.right, state.clip.right);
            clip.bottom = std::min(clip.bottom, state.clip.bottom);
            // Rectangles that do not meet leave an empty clip instead of one with a negative size.
            if (clip.right < clip.left)
                clip.right = clip.left;
            if (clip.bottom < clip.top)
                clip.bottom = clip.top;
        }
        state.clipped = true;
        state.clip = clip;
        state.clipId = nextClip++;
        defs += "<clipPath id=\"c" + std::to_string(state.clipId) + "\"><rect x=\"" + Number(clip.left) + "\" y=\"" +
                Number(clip.top) + "\" width=\"" + Number(clip.right - clip.left) + "\" height=\"" +
                Number(clip.bottom - clip.top) + "\"/></clipPath>";
    }
};

// Each point is four bytes, x then y. The caller must have checked that 4 * count bytes exist from
// at on.
std::string Points(const TReader &r, size_t at, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += std::to_string(r.I16(at + 4 * i)) + "," + std::to_string(r.I16(at + 4 * i + 2));
        out += ' ';
    }
    return out;
}
} // namespace

// svg is assigned only on success. Input that stops between records, without an EOF record, still
// gives the drawing so far, while a record that claims more bytes than remain fails the
// conversion.
bool WmfToSvg(const std::vector<char> &bytes, std::string &svg)
{
    const TReader r{reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()};
    size_t at = 0;
    double pixelsWide = 0, pixelsHigh = 0;
    TRect frame;
    if (r.Has(0, 22) && r.U32(0) == kPlaceableKey) {
        frame.left = r.I16(6);
        frame.top = r.I16(8);
        frame.right = r.I16(10);
        frame.bottom = r.I16(12);
        // Frame units per inch, of which the output gives 96 pixels: 2880 units at 1440 become 192
        // pixels. Zero would divide below.
        const int inch = r.U16(14);
        if (inch <= 0)
            return false;
        pixelsWide = (frame.right - frame.left) * 96.0 / inch;
        pixelsHigh = (frame.bottom - frame.top) * 96.0 / inch;
        at = 22;
    }
    // The metafile header: type 1 or 2, header size 9 words.
    if (!r.Has(at, 18) || (r.U16(at) != 1 && r.U16(at) != 2) || r.U16(at + 2) != 9)
        return false;
    at += 18;

    TSvgWriter out;
    if (pixelsWide > 0)
        out.unitsPerPixel = (frame.right - frame.left) / pixelsWide;
    std::vector<TObject> objects;
    std::vector<bool> used;
    // The placeable frame serves as the window until a record sets one. Without either, the
    // extents stay 0 and the conversion fails at the end.
    double orgX = frame.left, orgY = frame.top;
    double extX = frame.right - frame.left, extY = frame.bottom - frame.top;
    bool ended = false;
    for (size_t n = 0; n < kMaxRecords && !ended; ++n) {
        if (!r.Has(at, 6))
            break;
        const uint64_t words = r.U32(at);
        const uint16_t function = r.U16(at + 4);
        // A record has at least 3 words, its size and its function. A smaller value would make
        // length wrap around, and 0 would keep the loop in the same place.
        if (words < 3 || !r.Has(at, size_t(words) * 2))
            return false;
        const size_t p = at + 6;                 // the parameters
        const size_t length = size_t(words) * 2 - 6; // their bytes
        const auto has = [&](size_t bytesNeeded) { return bytesNeeded <= length; };
        // Takes the lowest free slot, because SELECTOBJECT refers to objects by that numbering.
        // After creating 0, 1 and 2 and deleting 1, the next object becomes 1.
        const auto addObject = [&](const TObject &object) {
            size_t slot = 0;
            while (slot < used.size() && used[slot])
                ++slot;
            if (slot == used.size()) {
                if (used.size() >= 65535)
                    return;
                used.push_back(false);
                objects.emplace_back();
            }
            used[slot] = true;
            objects[slot] = object;
        };
        switch (function) {
        case 0x0000: // EOF
            ended = true;
            break;
        case 0x020B: // SETWINDOWORG y, x
            if (has(4)) {
                orgY = r.I16(p);
                orgX = r.I16(p + 2);
            }
            break;
        case 0x020C: // SETWINDOWEXT y, x
            if (has(4)) {
                extY = r.I16(p);
                extX = r.I16(p + 2);
                if (pixelsWide > 0 && extX != 0)
                    out.unitsPerPixel = std::fabs(extX) / pixelsWide;
            }
            break;
        case 0x0106: // SETPOLYFILLMODE
            // Mode 2 is winding, which SVG calls nonzero; other values count as alternate.
            if (has(2))
                out.state.evenOdd = r.U16(p) != 2;
            break;
        case 0x0209: // SETTEXTCOLOR
            if (has(4))
                out.state.textColour = r.U32(p) & 0xFFFFFF;
            break;
        case 0x012E: // SETTEXTALIGN
            if (has(2))
                out.state.textAlign = r.U16(p);
            break;
        case 0x02FA: { // CREATEPENINDIRECT style, width (x, y), colour
            // A short creation record ends the conversion instead of being passed over: without
            // its object, the slot numbers of later ones would shift.
            if (!has(10))
                return false;
            TObject pen;
            pen.kind = TObject::Pen;
            // Style 5 is the null pen. Dashed and dotted styles are drawn as solid lines.
            pen.pen.none = (r.U16(p) & 0x0F) == 5;
            pen.pen.width = r.I16(p + 2);
            pen.pen.colour = r.U32(p + 6) & 0xFFFFFF;
            addObject(pen);
            break;
        }
        case 0x02FC: { // CREATEBRUSHINDIRECT style, colour, hatch
            if (!has(8))
                return false;
            TObject brush;
            brush.kind = TObject::Brush;
            // Style 1 is the hollow brush. A hatched brush is filled with its plain colour.
            brush.brush.none = r.U16(p) == 1;
            brush.brush.colour = r.U32(p + 2) & 0xFFFFFF;
            addObject(brush);
            break;
        }
        case 0x02FB: { // CREATEFONTINDIRECT
            if (!has(18))
                return false;
            TObject font;
            font.kind = TObject::Font;
            font.font.height = std::abs(int(r.I16(p)));
            font.font.weight = r.I16(p + 8);
            font.font.italic = r.data[p + 10] != 0;
            std::string face;
            // The face name ends at a zero byte, after 32 bytes or with the record, whichever
            // comes first. It is stored escaped, because EXTTEXTOUT puts it into an attribute as
            // it stands.
            for (size_t i = 18; i < length && i < 18 + 32 && r.data[p + i]; ++i)
                face += char(r.data[p + i]);
            if (!face.empty())
                font.font.face = Escaped(face);
            addObject(font);
            break;
        }
        case 0x0142: // DIBCREATEPATTERNBRUSH
        case 0x01F9: // CREATEPALETTE
        case 0x06FF: // CREATEREGION
            // Their content is not drawn, but they must take a slot, or later objects would get
            // the wrong numbers.
            addObject(TObject{});
            break;
        case 0x012D: { // SELECTOBJECT
            if (!has(2))
                break;
            const size_t index = r.U16(p);
            if (index >= used.size() || !used[index])
                break;
            const TObject &o = objects[index];
            if (o.kind == TObject::Pen)
                out.state.pen = o.pen;
            else if (o.kind == TObject::Brush)
                out.state.brush = o.brush;
            else if (o.kind == TObject::Font)
                out.state.font = o.font;
            break;
        }
        case 0x01F0: // DELETEOBJECT
            if (has(2) && r.U16(p) < used.size())
                used[r.U16(p)] = false;
            break;
        case 0x001E: // SAVEDC
            if (out.saved.size() < 10000)
                out.saved.push_back(out.state);
            break;
        case 0x0127: { // RESTOREDC (relative when negative)
            if (!has(2))
                break;
            const int which = r.I16(p);
            // keep is both the index of the state to bring back and the number left saved. With 3
            // saved, -1 gives 2, the newest, 1 gives 0, the oldest, and -5 is held at 0.
            size_t keep = which < 0 ? size_t(std::max<long>(0, long(out.saved.size()) + which)) : size_t(std::max(0, which - 1));
            if (keep < out.saved.size()) {
                out.state = out.saved[keep];
                out.saved.resize(keep);
            }
            break;
        }
        case 0x0416: // INTERSECTCLIPRECT bottom, right, top, left
            if (has(8)) {
                TRect clip;
                clip.bottom = r.I16(p);
                clip.right = r.I16(p + 2);
                clip.top = r.I16(p + 4);
                clip.left = r.I16(p + 6);
                out.IntersectClip(clip);
            }
            break;
        case 0x041B: // RECTANGLE bottom, right, top, left
        case 0x0418: // ELLIPSE
            if (has(8)) {
                // The corners may come in either order: left 50 and right 10 become x 10 and width
                // 40.
                const double bottom = r.I16(p), right = r.I16(p + 2), top = r.I16(p + 4), left = r.I16(p + 6);
                if (function == 0x041B)
                    out.body += "<rect x=\"" + Number(std::min(left, right)) + "\" y=\"" + Number(std::min(top, bottom)) +
                                "\" width=\"" + Number(std::fabs(right - left)) + "\" height=\"" +
                                Number(std::fabs(bottom - top)) + "\"" + out.Style(true, true) + "/>";
                else
                    out.body += "<ellipse cx=\"" + Number((left + right) / 2) + "\" cy=\"" + Number((top + bottom) / 2) +
                                "\" rx=\"" + Number(std::fabs(right - left) / 2) + "\" ry=\"" +
                                Number(std::fabs(bottom - top) / 2) + "\"" + out.Style(true, true) + "/>";
            }
            break;
        case 0x0324: // POLYGON count, points
        case 0x0325: // POLYLINE
            if (has(2)) {
                const size_t count = r.U16(p);
                if (!has(2 + 4 * count))
                    return false;
                const bool polygon = function == 0x0324;
                out.body += std::string(polygon ? "<polygon" : "<polyline") + " points=\"" + Points(r, p + 2, count) +
                            "\"" + out.Style(polygon, true) + "/>";
            }
            break;
        case 0x0538: { // POLYPOLYGON polygon count, counts, points
            if (!has(2))
                break;
            const size_t polygons = r.U16(p);
            if (!has(2 + 2 * polygons))
                return false;
            size_t total = 0;
            for (size_t i = 0; i < polygons; ++i)
                total += r.U16(p + 2 + 2 * i);
            // Tested before any point is read: two polygons of 4 and 3 points need 2 + 4 + 28 = 34
            // bytes.
            if (!has(2 + 2 * polygons + 4 * total))
                return false;
            std::string d;
            size_t point = p + 2 + 2 * polygons;
            for (size_t i = 0; i < polygons; ++i) {
                const size_t count = r.U16(p + 2 + 2 * i);
                for (size_t k = 0; k < count; ++k, point += 4)
                    d += std::string(k == 0 ? "M" : "L") + std::to_string(r.I16(point)) + "," +
                         std::to_string(r.I16(point + 2)) + " ";
                if (count > 0)
                    d += "Z ";
            }
            // One path for the whole group, so the fill rule works across its polygons and an
            // inner one can cut a hole.
            out.body += "<path d=\"" + d + "\"" + out.Style(true, true) + "/>";
            break;
        }
        case 0x0A32: { // EXTTEXTOUT y, x, count, options, [rectangle], string
            if (!has(8))
                break;
            const double y = r.I16(p), x = r.I16(p + 2);
            const size_t count = r.U16(p + 4);
            const uint16_t options = r.U16(p + 6);
            // Options 2 and 4 (opaque, clipped) put an 8-byte rectangle before the string. It is
            // stepped over, not drawn.
            size_t text = p + 8 + ((options & 0x0006) ? 8 : 0);
            if (!has(text - p + count))
                return false;
            const std::string chars(reinterpret_cast<const char *>(r.data + text), count);
            const int align = out.state.textAlign;
            // Horizontally, 6 is centre, 2 is right and the rest left. Vertically, 24 is baseline,
            // 8 is bottom and the rest top; 24 must be tested before 8 because it contains that
            // bit.
            const char *anchor = (align & 6) == 6 ? "middle" : (align & 6) == 2 ? "end" : "start";
            const char *baseline = (align & 24) == 24 ? "alphabetic" : (align & 8) ? "text-after-edge" : "text-before-edge";
            out.body += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-family=\"" + out.state.font.face +
                        "\" font-size=\"" + std::to_string(std::max(1, out.state.font.height)) + "\" font-weight=\"" +
                        std::to_string(std::clamp(out.state.font.weight, 100, 900)) + "\"" +
                        (out.state.font.italic ? " font-style=\"italic\"" : "") + " text-anchor=\"" + anchor +
                        "\" dominant-baseline=\"" + baseline + "\" fill=\"" + Colour(out.state.textColour) + "\"" +
                        (out.state.clipped ? " clip-path=\"url(#c" + std::to_string(out.state.clipId) + ")\"" : "") +
                        ">" + Escaped(chars) + "</text>";
            break;
        }
        default:
            break; // bitmaps and records of no picture's concern
        }
        // Steps by the record's own size, so unread parameters and unknown records are skipped
        // alike.
        at += size_t(words) * 2;
    }
    if (extX == 0 || extY == 0)
        return false;
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        pixelsWide = std::fabs(extX);
        pixelsHigh = std::fabs(extY);
    }
    // Turning off the aspect ratio stretches the window over the full pixel size, even where their
    // proportions differ.
    svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(pixelsWide) + "\" height=\"" +
          Number(pixelsHigh) + "\" viewBox=\"" + Number(orgX) + " " + Number(orgY) + " " + Number(extX) + " " +
          Number(extY) + "\" preserveAspectRatio=\"none\"><defs>" + out.defs + "</defs>" + out.body + "</svg>";
    return true;
}
