#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QVector>

class QWidget;

// Cuts its owner window to the outline of a picture: every pixel that
// differs from the picture's key colour (its bottom-left pixel, alpha or top
// byte ignored) stays, the rest is cut away, shows what lies behind and lets
// clicks through. The window paints normally inside the outline.
//
// Usage: PictureShape shape(window); shape.setImage(background);
// shape.ShowImage() after each show (a window that is re-created loses its
// mask). This API is used by the drawing toolbar, the countdown window and
// the pointer settings dialog; keep it stable.
class PictureShape : public QObject
{
    Q_OBJECT
public:
    explicit PictureShape(QWidget *owner);

    // The picture that gives the outline; when it is null, the file named by
    // setImageFileName() is used instead.
    void setImage(const QImage &picture) { m_image = picture; }
    const QImage &image() const { return m_image; }
    void setImageFileName(const QString &fileName) { m_imageFileName = fileName; }
    QString imageFileName() const { return m_imageFileName; }

    // Makes the owner frameless and clips it to the picture. Without a
    // picture, or with one that is all key colour, the window stays a plain
    // rectangle.
    void apply();

    // One rectangle per horizontal run of non-key pixels, row by row, right
    // and bottom edges exclusive. Empty when every pixel is key colour.
    static QVector<QRect> opaqueRuns(const QImage &bmp);
    // The same runs as one region (empty region: nothing to keep), in
    // logical pixels also for a picture of a higher pixel ratio.
    static QRegion regionOf(const QImage &bmp);

private:
    QWidget *owner() const;
    static QImage logicalKeyPicture(const QImage &bmp);

    QImage m_image;
    QString m_imageFileName;
};
