#include "pointersettings.h"

#include "app/datafolder.h"
#include "colorident.h"
#include "inifile.h"

namespace {

QString readKey(const IniFile &file, const PointerSettingKey &key)
{
    return file.readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), QString::fromUtf8(key.fallback));
}

void setKey(IniFile &file, const PointerSettingKey &key, const QString &value)
{
    file.setString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

} // namespace

const QStringList &pointerCaptions()
{
    static const QStringList captions{
        QStringLiteral("竹子"), QStringLiteral("铅笔"), QStringLiteral("大箭头"),
        QStringLiteral("执尺"), QStringLiteral("手指")};
    return captions;
}

const QStringList &pointerPictureNames()
{
    static const QStringList names{
        QStringLiteral("JB_zz"), QStringLiteral("JB_qb"), QStringLiteral("JB_jt"),
        QStringLiteral("JB_zc"), QStringLiteral("JB_sz")};
    return names;
}

QString pictureForCaption(const QString &caption, const QString &fallback)
{
    const qsizetype index = pointerCaptions().indexOf(caption);
    return index < 0 ? fallback : pointerPictureNames().at(index);
}

QImage pointerPicture(const QString &name)
{
    if (!pointerPictureNames().contains(name))
        return {};
    return QImage(QStringLiteral(":/pointer/%1.png").arg(name));
}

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
    settings.m_penColor = identToColor(readKey(file, PointerKeys::penColor)).value_or(settings.m_penColor);
    settings.m_penWidth = IniFile::parseInteger(readKey(file, PointerKeys::penWidth)).value_or(settings.m_penWidth);
    settings.m_doodleCaption = readKey(file, PointerKeys::doodleCaption);
    settings.m_cursorCaption = readKey(file, PointerKeys::cursorCaption);
    return settings;
}

int PointerSettings::usablePenWidth() const
{
    return qBound(1, m_penWidth, 100);
}

QString PointerSettings::doodlePicture() const
{
    return pictureForCaption(m_doodleCaption, QStringLiteral("JB_zz"));
}

QString PointerSettings::cursorPicture() const
{
    return pictureForCaption(m_cursorCaption, QStringLiteral("JB_jt"));
}

bool PointerSettings::write(QString *error) const
{
    return write(DataFolder::pointerSettings(), error);
}

bool PointerSettings::write(const QString &path, QString *error) const
{
    IniFile file(path);
    setKey(file, PointerKeys::type, m_type);
    setKey(file, PointerKeys::penColor, colorToIdent(m_penColor));
    setKey(file, PointerKeys::penWidth, QString::number(m_penWidth));
    setKey(file, PointerKeys::doodleCaption, m_doodleCaption);
    setKey(file, PointerKeys::cursorCaption, m_cursorCaption);
    return file.save(error);
}
