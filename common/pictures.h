#pragma once

#include <QImage>
#include <QString>

// A picture of the program's own, sharp on the screens there are: where a
// screen shows more than one pixel per logical pixel, the file's "@2x"
// variant (drawn at twice the size) when there is one, carrying its pixel
// ratio so that it keeps the logical size of the plain picture.
QImage loadPicture(const QString &file);

// The name of a file's "@2x" variant: ":/a/b.png" gives ":/a/b@2x.png".
QString doubleSizeName(const QString &file);
