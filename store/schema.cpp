#include "schema.h"

QStringList schemaStatements()
{
    return {
        QStringLiteral("create table name ("
                       "姓名 text not null check (trim(姓名) <> ''), "
                       "id integer primary key)"),
        QStringLiteral("create table daoji ("
                       "分 integer not null check (typeof(分) = 'integer' and 分 <= 59), "
                       "秒 integer not null check (typeof(秒) = 'integer'), "
                       "id integer primary key)"),
        QStringLiteral("create table guli ("
                       "鼓励词 text not null check (鼓励词 <> ''), "
                       "音乐 text, "
                       "试听 text, "
                       "id integer primary key)"),
    };
}

QString firstClassName()
{
    return QStringLiteral("我的班级");
}

QStringList classSchemaStatements()
{
    return {
        QStringLiteral("create table banji ("
                       "班名 text not null unique check (trim(班名) <> ''), "
                       "id integer primary key)"),
        QStringLiteral("insert into banji (班名, id) values ('%1', 1)").arg(firstClassName()),
        // Added after the listed fields, so "select * from name" still gives
        // the name first.
        QStringLiteral("alter table name add column 班级 integer"),
        QStringLiteral("update name set 班级 = 1"),
        QStringLiteral("create index name_by_class on name (班级, id)"),
        QStringLiteral("create table settings (key text primary key, value text)"),
        QStringLiteral("insert into settings (key, value) values ('current_class', '1')"),
        QStringLiteral("insert into settings (key, value) values ('fair_roll_call', '0')"),
        // The names called in the running round of the fair roll call.
        QStringLiteral("create table called (name_id integer primary key)"),
        // Each class's list as it was before its last import or delete-all.
        QStringLiteral("create table previous_names ("
                       "班级 integer not null, "
                       "姓名 text not null, "
                       "id integer primary key)"),
        // A name stored without a class (by an older version of the program,
        // which shares the file) joins the current class.
        QStringLiteral("create trigger name_joins_current_class after insert on name when new.班级 is null begin "
                       "update name set 班级 = coalesce((select banji.id from banji, settings "
                       "where settings.key = 'current_class' and banji.id = cast(settings.value as integer)), "
                       "(select min(id) from banji)) "
                       "where id = new.id; end"),
        // Keys are reused after the last row goes; a new pupil must not
        // inherit a call.
        QStringLiteral("create trigger name_forgets_call after delete on name begin "
                       "delete from called where name_id = old.id; end"),
        QStringLiteral("pragma user_version = %1").arg(kSchemaVersion),
    };
}

QStringList sampleRecordStatements()
{
    QStringList statements;
    const QStringList names = {
        QStringLiteral("王小明"), QStringLiteral("李华"), QStringLiteral("张思远"), QStringLiteral("刘一鸣"),
        QStringLiteral("陈雨涵"), QStringLiteral("杨子轩"), QStringLiteral("赵欣怡"), QStringLiteral("黄梓涵"),
    };
    for (const QString &name : names)
        statements << QStringLiteral("insert into name (姓名) values ('%1')").arg(name);

    const QList<QPair<int, int>> presets = {{0, 30}, {1, 0}, {3, 0}, {5, 0}};
    for (const auto &[minutes, seconds] : presets)
        statements << QStringLiteral("insert into daoji (分, 秒) values (%1, %2)").arg(minutes).arg(seconds);

    // The phrases and sounds offered by the encouragement settings' pick lists.
    const QList<QPair<QString, QString>> phrases = {
        {QStringLiteral("真了不起"), QStringLiteral("掌声")},   {QStringLiteral("好厉害"), QStringLiteral("好棒哦")},
        {QStringLiteral("不错"), QStringLiteral("成功")},       {QStringLiteral("加油"), QStringLiteral("擂鼓")},
        {QStringLiteral("继续努力"), QStringLiteral("苏醒")},   {QStringLiteral("真可惜"), QStringLiteral("炸弹")},
        {QStringLiteral("真遗憾"), QStringLiteral("呼啸")},     {QStringLiteral("还差一点点"), QStringLiteral("再想想")},
    };
    for (const auto &[phrase, sound] : phrases)
        statements << QStringLiteral("insert into guli (鼓励词, 音乐, 试听) values ('%1', '%2', '试听')").arg(phrase, sound);
    return statements;
}
