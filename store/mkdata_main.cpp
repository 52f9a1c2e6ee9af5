// Lays out a data folder: writes a new class database where none exists.
// A database that is already there is left as it is.
#include "classdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: ketang-mkdata DATA_FOLDER\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("mingdan.db"));
    if (QFileInfo::exists(path))
        return 0;
    if (!runDbAction([&] { ClassDb::createNew(path); },
                     [](const DbError &error) { std::fprintf(stderr, "%s\n", qPrintable(error.message())); }))
        return 1;
    std::printf("created %s\n", qPrintable(path));
    return 0;
}
