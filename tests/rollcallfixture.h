#pragma once

// A program with its fifteen windows on a fresh class database in a folder
// of its own, speaking and playing into recorders.

#include "testsupport.h"
#include "doubles.h"
#include "windowaccess.h"

#include "common/datafolder.h"
#include "app/launcherwindow.h"
#include "common/services.h"
#include "common/sound.h"
#include "common/speech.h"
#include "app/startup.h"
#include "app/windowset.h"
#include "rollcall/announcewindow.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class RollCallFixture
{
public:
    // `system`: a RecordingWindowSystem offscreen, the loaded one on the X server.
    explicit RollCallFixture(WindowSystem &system)
        : services{system, db, voice, sound}
    {
        DataFolder::setBaseDirForTests(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("data/voice"));
        ClassDb::createNew(DataFolder::database());
        windows = startUp(services);
        testWindows = windows.get();
    }
    ~RollCallFixture()
    {
        windows.reset();
        DataFolder::setBaseDirForTests(QString());
    }

    // Replaces a table's rows by `rows` (one list of values per row), as
    // bound values.
    bool fill(const QString &table, const QList<QVariantList> &rows)
    {
        QSqlQuery query(db.database());
        if (!query.exec(QStringLiteral("delete from %1").arg(table)))
            return false;
        for (const QVariantList &values : rows) {
            QStringList marks;
            for (int i = 0; i < values.size(); ++i)
                marks << QStringLiteral("?");
            const QString columns = table == QLatin1String("name") ? QStringLiteral("姓名")
                : QStringLiteral("鼓励词, 音乐, 试听").section(QStringLiteral(", "), 0, int(values.size()) - 1);
            query.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns, marks.join(QLatin1Char(','))));
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                return false;
        }
        return true;
    }

    QStringList column(const QString &sql)
    {
        QStringList values;
        QSqlQuery query(db.database());
        query.exec(sql);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // The texts that the desktop shows, in the order they came up.
    static QStringList shownTexts()
    {
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<AnnounceWindow *>(widget) && widget->isVisible())
                texts << widget->accessibleName();
        }
        return texts;
    }

    QTemporaryDir dir;
    ClassDb db;
    RecordingVoice voice;
    RecordingPlayer sound;
    Services services;
    MessageBoxCatcher boxes;
    std::unique_ptr<WindowSet> windows;
};
