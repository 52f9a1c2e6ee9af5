#pragma once

// Writes small .ods workbooks for tests and benchmarks.

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QByteArray>
#include <QString>

// An .ods archive around `content`, its mimetype entry first and stored.
// `fillMegabytes` megabytes of empty cells follow the content, written a
// piece at a time.
inline QString writeOds(const QString &path, const QByteArray &content, int fillMegabytes = 0)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdCreate);
    QuaZipFile mimetype(&zip);
    mimetype.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("mimetype")), nullptr, 0, 0, 0);
    mimetype.write("application/vnd.oasis.opendocument.spreadsheet");
    mimetype.close();
    QuaZipFile part(&zip);
    part.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("content.xml")));
    part.write(content);
    const QByteArray cells = QByteArray("<table:table-cell/>").repeated(55189);
    for (int i = 0; i < fillMegabytes; ++i)
        part.write(cells);
    part.close();
    zip.close();
    return path;
}
