/*
 * Reads the optional contact file from the data folder, and checks link text before it is opened.
 */
#include "contactdetails.h"

#include "common/datafolder.h"

#include <QFileInfo>
#include <QSettings>

ContactDetails ContactDetails::read()
{
    const QString path = DataFolder::path(QStringLiteral("contact.ini"));
    // When the file is missing, every field is empty and QSettings is never opened.
    if (!QFileInfo(path).isFile())
        return {};
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("contact"));
    // Each value is trimmed, and a key that is absent reads as an empty string.
    auto value = [&settings](const char *key) { return settings.value(QLatin1String(key)).toString().trimmed(); };
    return {.credit = value("credit"),
            .email = value("email"),
            .phone = value("phone"),
            .web = value("web"),
            .messenger = value("messenger")};
}

QUrl openableLink(const QString &text)
{
    // StrictMode makes text with characters that a URL does not allow invalid. http and https
    // addresses also need a host, and a file address must name a local path.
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
