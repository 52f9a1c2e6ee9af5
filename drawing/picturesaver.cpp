/*
 * Works out the folder and file name of a saved picture from the desktop's language and the time;
 * write encodes a PNG in memory and stores it, returning either the path or a message. save runs
 * write on a worker thread with copies of the picture, folder and name, keeps each pending watcher
 * in m_pending, and reports through saved or failed on the owner's thread. The destructor waits
 * for every pending write before the object goes.
 */
#include "picturesaver.h"

#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

PictureSaver::PictureSaver(QObject *parent)
    : QObject(parent)
{
}

PictureSaver::~PictureSaver()
{
    // A file half written at exit would be a damaged picture.
    for (QFutureWatcher<Result> *pending : m_pending)
        pending->waitForFinished();
}

QString PictureSaver::nameFor(const QLocale &desktop)
{
    return desktop.language() == QLocale::Chinese ? QStringLiteral("课堂助手") : QStringLiteral("ketang");
}

QString PictureSaver::folder(const QLocale &desktop)
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    return QDir(pictures).filePath(nameFor(desktop));
}

QString PictureSaver::fileNameFor(const QDateTime &when, const QLocale &desktop)
{
    return QStringLiteral("%1-%2.png").arg(nameFor(desktop), when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

PictureSaver::Result PictureSaver::write(const QImage &picture, const QString &folder, const QString &fileName)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    // Both checks must pass: the folder is created when needed and must then turn out to be a
    // directory.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {{}, QStringLiteral("图片没有保存：无法建立文件夹“%1”。笔迹都还在，图片已复制到剪贴板。").arg(shownFolder)};
    QString path = QDir(folder).filePath(fileName);
    const QString stem = QFileInfo(fileName).completeBaseName();
    // Numbering starts at 2: with 课堂助手-20261213-140509.png taken, the next try is
    // 课堂助手-20261213-140509-2.png, then -3, until a name is free.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(number));
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    // Fast zlib: a screen of flat colours compresses almost as well, in a
    // fraction of the time.
    writer.setQuality(80);
    if (!writer.write(picture)) {
        return {{}, QStringLiteral("图片没有保存：无法生成图片（%1）。笔迹都还在，图片已复制到剪贴板。")
                        .arg(writer.errorString())};
    }
    // Written under another name and renamed at the end: no half-written
    // picture is left behind when the disk is full.
    QString reason;
    if (!replaceFileContents(path, encoded.data(), &reason)) {
        return {{}, QStringLiteral("图片没有保存：写入“%1”失败：%2。笔迹都还在，图片已复制到剪贴板。")
                        .arg(QDir::toNativeSeparators(path), reason)};
    }
    return {path, {}};
}

void PictureSaver::save(const QImage &picture, const QDateTime &when)
{
    // Folder and name are worked out on the calling thread and captured by value, so the worker
    // reads nothing shared.
    const QString target = folder();
    const QString name = fileNameFor(when);
    auto *watcher = new QFutureWatcher<Result>(this);
    m_pending << watcher;
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher] {
        const Result result = watcher->result();
        // Removed before the signals go out, so busy() is already false for a slot that reacts to
        // the last save.
        m_pending.removeOne(watcher);
        watcher->deleteLater();
        if (result.error.isEmpty())
            emit saved(result.path);
        else
            emit failed(result.error);
    });
    watcher->setFuture(QtConcurrent::run([picture, target, name] { return write(picture, target, name); }));
}
