#pragma once

#include <QString>
#include <QUrl>

// Who to ask about the program: read from data/contact.ini, empty unless
// whoever hands the program out fills it in.
//
//   [contact]
//   credit=...
//   email=...
//   phone=...
//   web=https://...
//   messenger=https://...
struct ContactDetails
{
    QString credit;
    QString email;
    QString phone;
    QString web;
    QString messenger;

    static ContactDetails read();
};

// The address a link may open: http, https or a local file; anything else
// (another scheme, a command, garbage) gives an empty address.
QUrl openableLink(const QString &text);

// The program's own documentation in the data folder.
QUrl localReadme();
