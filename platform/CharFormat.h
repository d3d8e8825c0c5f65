#pragma once

#include <QList>
#include <QRgb>

// The look of one character of a rich text: its colour and whether it is underlined.
// Rich texts are a QString with one CharFormat per UTF-16 unit.
struct CharFormat {
    QRgb color = qRgb(0, 0, 0);
    bool underline = false;

    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

using CharFormats = QList<CharFormat>;
