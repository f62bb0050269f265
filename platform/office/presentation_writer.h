#pragma once

// Slide presentations written as Office Open XML packages (".pptx"): one slide master with
// its background and pictures, one blank layout, and slides of pictures. Enough for pages
// exported as pictures; no text, no placeholders, no notes.
//
// Lengths are English Metric Units (EMU): 914,400 per inch, 12,700 per point.

#include "platform/error.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <utility>
#include <vector>

// A presentation that cannot be made as asked (a slide size or place out of range, a picture
// that cannot be read or is of no kind a presentation holds).
CQ_DECLARE_EXCEPTION(E_Presentation, Exception);

inline constexpr qint64 kEmuPerPoint = 12700;
inline constexpr qint64 kEmuPerInch = 914400;

// A shape's place on the slide: its top-left corner and size in EMU.
struct EmuRect
{
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
    bool operator==(const EmuRect &) const = default;
};

class PresentationWriter
{
public:
    // Directions of a linear gradient (a:lin ang, 60,000ths of a degree clockwise from
    // "left to right"): the first stop's colour sits where the direction starts.
    static constexpr int kGradientLeftToRight = 0;
    static constexpr int kGradientTopToBottom = 5400000;

    // The format's limits for a slide side: one inch to 56 inches.
    static constexpr qint64 kMinSlideSide = 914400;
    static constexpr qint64 kMaxSlideSide = 51206400;

    // E_Presentation for a side outside the format's limits.
    PresentationWriter(qint64 slideWidth, qint64 slideHeight);

    qint64 SlideWidth() const { return m_slideWidth; }
    qint64 SlideHeight() const { return m_slideHeight; }
    // The place of a picture stretched over the whole slide.
    EmuRect WholeSlide() const { return {0, 0, m_slideWidth, m_slideHeight}; }

    // The master's background: the theme's (white) until one is set.
    void SetMasterBackgroundNone();
    void SetMasterBackgroundSolid(const QColor &color);
    // A linear gradient of two stops; angle as kGradient… (E_Presentation outside 0 to
    // 21,599,999).
    void SetMasterBackgroundGradient(const QColor &firstStop, const QColor &lastStop, int angle);
    // Pictures on the master show on every slide that shows the master's shapes.
    void AddMasterPicture(const QString &fileName, const EmuRect &place);
    void AddMasterPicture(const QByteArray &pictureBytes, const EmuRect &place);

    // Adds a blank slide and returns its index.
    int AddSlide(bool showMasterShapes = true);
    int SlideCount() const { return int(m_slides.size()); }
    // The picture's file is read now (an ".emf", ".png", ".jpg", ".gif" or ".bmp" picture,
    // recognised by its bytes), so it may be deleted at once. E_Presentation for a file that
    // cannot be read, a picture of another kind, a slide that is not there, or a negative size.
    void AddPicture(int slide, const QString &fileName, const EmuRect &place);
    void AddPicture(int slide, const QByteArray &pictureBytes, const EmuRect &place);

    // Writes the package the safe way (a temporary file in the target's folder, renamed over
    // the target once complete; see ZipArchive). E_ZipArchive when it cannot be written, the
    // previous file then being untouched.
    void Save(const QString &fileName) const;

private:
    struct Media {
        QByteArray bytes;
        QString extension;   // without the dot
        QString contentType;
    };
    struct Picture {
        int media = 0;
        EmuRect place;
    };
    struct Slide {
        bool showMasterShapes = true;
        std::vector<Picture> pictures;
    };
    enum class Background { None, Solid, Gradient };

    Picture MakePicture(const QByteArray &bytes, const QString &source, const EmuRect &place);
    static QByteArray ReadPictureFile(const QString &fileName);

    QByteArray ContentTypesPart() const;
    QByteArray PresentationPart() const;
    QByteArray PresentationRelationships() const;
    QByteArray MasterPart() const;
    // The part's fixed relationships (type, target), then one per picture.
    QByteArray PictureRelationships(const std::vector<Picture> &pictures,
                                    std::vector<std::pair<QString, QString>> fixed) const;
    QByteArray SlidePart(const Slide &slide) const;

    qint64 m_slideWidth;
    qint64 m_slideHeight;
    Background m_background = Background::None;
    QColor m_firstColor;
    QColor m_lastColor;
    int m_gradientAngle = 0;
    std::vector<Picture> m_masterPictures;
    std::vector<Slide> m_slides;
    std::vector<Media> m_media;
};
