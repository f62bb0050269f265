#pragma once

// A sub-page of the preferences whose frame comes from a maker (see Toptionform's makers):
// the frame made over the record, given the change callback, or a plain disabled place when
// there is no maker.

#include "pageobjects/ui/options_template_frame.h"
#include "pageobjects/ui/quad_options_frames.h"

#include <QLabel>
#include <functional>

template <class Record>
QWidget *MakeOptionPage(const std::function<QWidget *(QWidget *, Record *)> &maker, QWidget *parent, Record *record,
                        const std::function<void()> &onChange)
{
    QWidget *frame = maker ? maker(parent, record) : nullptr;
    if (!frame) {
        auto *place = new QLabel(parent);
        place->setObjectName(QStringLiteral("lblNoFrame"));
        place->setEnabled(false);
        return place;
    }
    if (auto *options = qobject_cast<TfrmOptionsTemplate *>(frame))
        options->OnChange = [onChange](TfrmOptionsTemplate &) {
            if (onChange)
                onChange();
        };
    else if (auto *quads = qobject_cast<TQuadOptionsBasicFrame *>(frame))
        quads->SetChangeEvent([onChange] {
            if (onChange)
                onChange();
        });
    return frame;
}
