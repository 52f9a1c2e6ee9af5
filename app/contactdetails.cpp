#include "contactdetails.h"

#include "common/datafolder.h"
#include "common/inifile.h"


ContactDetails ContactDetails::read()
{
    // Whoever hands the program out may write it in GBK; a file that is not
    // a small regular file reads as empty.
    const IniFile file(DataFolder::path(QStringLiteral("contact.ini")));
    const auto value = [&file](const char *key) {
        return file.readString(QStringLiteral("contact"), QString::fromLatin1(key), {}).trimmed();
    };
    return {.credit = value("credit"), .email = value("email"), .phone = value("phone"), .web = value("web"),
            .messenger = value("messenger")};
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
