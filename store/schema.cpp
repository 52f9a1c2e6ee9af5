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
