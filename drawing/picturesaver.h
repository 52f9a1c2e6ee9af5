#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

template <typename T>
class QFutureWatcher;

// Saves the annotated screen as a PNG file in a folder of the program's own
// in the user's pictures folder, named by date and time. Encoding and writing run
// on a worker thread, so that the pen keeps drawing meanwhile.
class PictureSaver : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        QString path;  // the file written, when it worked
        QString error; // a message for the teacher, when it did not
    };

    explicit PictureSaver(QObject *parent = nullptr);
    ~PictureSaver() override;

    // The program's name in folder and file names: "课堂助手" on a Chinese
    // desktop, "ketang" elsewhere. The desktop's language, not the program's:
    // the program always speaks Chinese.
    static QString nameFor(const QLocale &desktop);
    // The pictures folder (XDG_PICTURES_DIR, else ~/Pictures) and its
    // folder of that name.
    static QString folder(const QLocale &desktop = QLocale::system());
    // "课堂助手-20261213-140509.png" for 13 December 2026, 14:05:09.
    static QString fileNameFor(const QDateTime &when, const QLocale &desktop = QLocale::system());
    // Writes `picture` as PNG into `folder`, creating the folder and
    // numbering the name when a file of that name exists already.
    static Result write(const QImage &picture, const QString &folder, const QString &fileName);

    // Starts saving; saved() or failed() follows on this thread.
    void save(const QImage &picture, const QDateTime &when = QDateTime::currentDateTime());
    bool busy() const { return !m_pending.isEmpty(); }

signals:
    void saved(const QString &path);
    void failed(const QString &message);

private:
    QList<QFutureWatcher<Result> *> m_pending;
};
