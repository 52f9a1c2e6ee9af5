#include "contactdetails.h"

#include "common/datafolder.h"

#include <QFileInfo>
#include <QSettings>

ContactDetails ContactDetails::read()
{
    const QString path = DataFolder::path(QStringLiteral("contact.ini"));
    if (!QFileInfo(path).isFile())
        return {};
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("contact"));
    return {settings.value(QStringLiteral("credit")).toString().trimmed(),
            settings.value(QStringLiteral("email")).toString().trimmed(),
            settings.value(QStringLiteral("phone")).toString().trimmed(),
            settings.value(QStringLiteral("web")).toString().trimmed(),
            settings.value(QStringLiteral("messenger")).toString().trimmed()};
}

QUrl openableLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    if (scheme == QLatin1String("file") && !url.toLocalFile().isEmpty())
        return url;
    return {};
}

QUrl localReadme()
{
    return QUrl::fromLocalFile(DataFolder::path(QStringLiteral("README.md")));
}
