#include "pictures.h"

#include <QFile>
#include <QGuiApplication>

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
            QImage image(sharper);
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QImage(file);
}
