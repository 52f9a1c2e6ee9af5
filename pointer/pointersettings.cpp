/*
 * Links each pointer picture to its caption, name and resource picture, and moves the five pointer
 * settings between an IniFile and a PointerSettings. The caption list and the picture table are
 * both indexed by int(PointerPicture), and pictureForCaption turns a position in the list back
 * into the enum. So the captions, the table rows and the enum must stay in the same order.
 */
#include "pointersettings.h"

#include "common/datafolder.h"
#include "common/colorident.h"
#include "common/inifile.h"
#include "common/pictures.h"

namespace {

QString readKey(const IniFile &file, const PointerSettingKey &key)
{
    // The key's fallback is the default, so a missing file, section or key yields it; for example,
    // with no lx key the type reads as "ty", the doodle type.
    return file.readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), QString::fromUtf8(key.fallback));
}

void setKey(IniFile &file, const PointerSettingKey &key, const QString &value)
{
    file.setString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

} // namespace

namespace {

struct PictureEntry
{
    PointerPicture picture;
    const char *name;
    const char *resource;
};

// The one table from a picture to its resource.
constexpr PictureEntry kPictures[] = {
    {PointerPicture::Bamboo, "bamboo", ":/pointer/bamboo.png"},
    {PointerPicture::Pencil, "pencil", ":/pointer/pencil.png"},
    {PointerPicture::BigArrow, "bigArrow", ":/pointer/big-arrow.png"},
    {PointerPicture::Ruler, "ruler", ":/pointer/ruler.png"},
    {PointerPicture::Finger, "finger", ":/pointer/finger.png"},
};

const PictureEntry &entry(PointerPicture picture)
{
    // There is no search by field: row N must hold the picture whose enum value is N.
    return kPictures[int(picture)];
}

} // namespace

const QStringList &pointerCaptions()
{
    static const QStringList captions{
        QStringLiteral("竹子"), QStringLiteral("铅笔"), QStringLiteral("大箭头"),
        QStringLiteral("执尺"), QStringLiteral("手指")};
    return captions;
}

QString pointerCaption(PointerPicture picture)
{
    return pointerCaptions().at(int(picture));
}

std::optional<PointerPicture> pictureForCaption(const QString &caption)
{
    const qsizetype index = pointerCaptions().indexOf(caption);
    if (index < 0)
        return std::nullopt;
    // The position in the list is the enum value: "执尺" sits at index 3 and gives
    // PointerPicture(3), the ruler row of the table.
    return PointerPicture(index);
}

QString pointerPictureName(PointerPicture picture)
{
    return QString::fromLatin1(entry(picture).name);
}

QImage pointerPicture(PointerPicture picture)
{
    return loadPicture(QString::fromLatin1(entry(picture).resource));
}

// Each member starts from its key's fallback, so "8" gives a width of 8. The colour fallback must
// be one that identToColor accepts, because the optional it returns is dereferenced without a
// check.
PointerSettings::PointerSettings()
    : m_type(QString::fromUtf8(PointerKeys::type.fallback))
    , m_penColor(*identToColor(QString::fromUtf8(PointerKeys::penColor.fallback)))
    , m_penWidth(QString::fromUtf8(PointerKeys::penWidth.fallback).toInt())
    , m_doodleCaption(QString::fromUtf8(PointerKeys::doodleCaption.fallback))
    , m_cursorCaption(QString::fromUtf8(PointerKeys::cursorCaption.fallback))
{
}

PointerSettings PointerSettings::read()
{
    return read(DataFolder::pointerSettings());
}

PointerSettings PointerSettings::read(const QString &path)
{
    const IniFile file(path);
    PointerSettings settings;
    settings.m_type = readKey(file, PointerKeys::type);
    // Colour and width fall back to the values just constructed when their text does not parse, so
    // bc=thick reads as 8. The type and the captions keep whatever text the file holds.
    settings.m_penColor = identToColor(readKey(file, PointerKeys::penColor)).value_or(settings.m_penColor);
    settings.m_penWidth = IniFile::parseInteger(readKey(file, PointerKeys::penWidth)).value_or(settings.m_penWidth);
    settings.m_doodleCaption = readKey(file, PointerKeys::doodleCaption);
    settings.m_cursorCaption = readKey(file, PointerKeys::cursorCaption);
    return settings;
}

int PointerSettings::usablePenWidth() const
{
    // 0 becomes 1, 99999 becomes 100, and 8 stays 8.
    return qBound(1, m_penWidth, 100);
}

PointerPicture PointerSettings::doodlePicture() const
{
    return pictureForCaption(m_doodleCaption).value_or(PointerPicture::Bamboo);
}

PointerPicture PointerSettings::cursorPicture() const
{
    return pictureForCaption(m_cursorCaption).value_or(PointerPicture::BigArrow);
}

bool PointerSettings::write(QString *error) const
{
    return write(DataFolder::pointerSettings(), error);
}

bool PointerSettings::write(const QString &path, QString *error) const
{
    IniFile file(path);
    // Fallbacks play no part here: each key gets the current member, and the colour is turned back
    // into an identifier.
    setKey(file, PointerKeys::type, m_type);
    setKey(file, PointerKeys::penColor, colorToIdent(m_penColor));
    setKey(file, PointerKeys::penWidth, QString::number(m_penWidth));
    setKey(file, PointerKeys::doodleCaption, m_doodleCaption);
    setKey(file, PointerKeys::cursorCaption, m_cursorCaption);
    return file.save(error);
}
