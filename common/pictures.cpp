#include "pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Qt asks every image plugin whether it reads a format before it uses its
// own PNG reader, and loading the plugins costs more at start than the
// pictures themselves: PNG files go straight to Qt's reader.
QImage readPicture(const QString &file)
{
    if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QImage(file);
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QString doubleSizeName(const QString &file)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot <= file.lastIndexOf(QLatin1Char('/')))
        return file + QStringLiteral("@2x");
    return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
}

QImage loadPicture(const QString &file)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        const QString sharper = doubleSizeName(file);
        if (QFile::exists(sharper)) {
            QImage image = readPicture(sharper);
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return readPicture(file);
}
