#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "common/pointerstate.h"

// The pointer pictures' captions, as the settings file and the settings
// dialog name them, in the order of PointerPicture.
const QStringList &pointerCaptions(); // 竹子, 铅笔, 大箭头, 执尺, 手指
QString pointerCaption(PointerPicture picture);
// The picture of a caption; nothing for a caption outside the list (an
// empty caption included).
std::optional<PointerPicture> pictureForCaption(const QString &caption);
// A short English name, for tests and debugging: bamboo, pencil, bigArrow, ruler, finger.
QString pointerPictureName(PointerPicture picture);
// The picture itself.
QImage pointerPicture(PointerPicture picture);

// One key of the pointer settings file with its default.
struct PointerSettingKey
{
    const char *section;
    const char *key;
    const char *fallback;
};

// data/jbset.ini, every key in the order the dialog writes them.
namespace PointerKeys {
inline constexpr PointerSettingKey type{"leixing", "lx", "ty"};
inline constexpr PointerSettingKey penColor{"tuya", "bs", "clRed"};
inline constexpr PointerSettingKey penWidth{"tuya", "bc", "8"};
inline constexpr PointerSettingKey doodleCaption{"tuya", "mr", "竹子"};
inline constexpr PointerSettingKey cursorCaption{"guangbiao", "mr", "大箭头"};
} // namespace PointerKeys

// The pointer and doodle pen settings as read from the file at one moment.
// Read them afresh for every command: nothing is cached, so what the dialog
// saved counts from the next command on. Reading never fails; a missing
// file, section or key gives its default.
class PointerSettings
{
public:
    // Defaults only.
    PointerSettings();
    // Reads the file now (default: data/jbset.ini).
    static PointerSettings read();
    static PointerSettings read(const QString &path);

    // "ty" or "gb" as written; exactly "ty" is the doodle type.
    QString type() const { return m_type; }
    bool isDoodleType() const { return m_type == QLatin1String("ty"); }
    void setDoodleType(bool doodle) { m_type = doodle ? QStringLiteral("ty") : QStringLiteral("gb"); }

    // The pen colour; red when the identifier is neither a name nor an integer.
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }

    // As written (0 and 99999 included); 8 when it is not an integer.
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = width; }
    // The width a pen is drawn with: the setting kept within 1 to 100, so a
    // hand-edited 0 or 99999 still draws a line one can see past.
    int usablePenWidth() const;

    // Captions as written; they may lie outside the caption list.
    QString doodleCaption() const { return m_doodleCaption; }
    void setDoodleCaption(const QString &caption) { m_doodleCaption = caption; }
    QString cursorCaption() const { return m_cursorCaption; }
    void setCursorCaption(const QString &caption) { m_cursorCaption = caption; }
    // The pictures to show; outside the list the doodle default falls back
    // to the bamboo stick and the cursor default to the big arrow.
    PointerPicture doodlePicture() const;
    PointerPicture cursorPicture() const;

    // Writes all five keys in one atomic replacement of the file, keeping
    // its other lines; false with a message naming the file on failure, and
    // then the file is as it was.
    bool write(QString *error = nullptr) const;
    bool write(const QString &path, QString *error = nullptr) const;

private:
    QString m_type;
    QColor m_penColor;
    int m_penWidth;
    QString m_doodleCaption;
    QString m_cursorCaption;
};
