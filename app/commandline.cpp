/*
 * Turns the program's arguments into a CommandLine, and turns an InstanceRequest into one line of
 * text and back. kActions is the one list of actions. parseCommandLine registers an option for
 * each row, usageText writes a help entry for each row, and requestLine and parseRequestLine use
 * each row's name as the word on the wire, so adding a row adds all three. Countdown is the one
 * action that takes a value. countdownTimeFromText checks that value both on the command line and
 * on the wire.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

using Action = InstanceRequest::Action;

// One row per action: its option (and word on the wire) and its help lines.
struct ActionOption
{
    Action action;
    const char *name;
    const char *chinese;
    const char *english;
};

constexpr ActionOption kActions[] = {
    {.action = Action::RollCall, .name = "roll-call", .chinese = "随机点名", .english = "random roll call"},
    {.action = Action::Draw, .name = "draw", .chinese = "绘图：打开画图工具栏", .english = "drawing: open the drawing toolbar"},
    {.action = Action::Doodle, .name = "doodle", .chinese = "涂鸦教鞭：在屏幕上涂鸦，右键或 Esc 结束", .english = "doodle pointer: scribble over the screen, right click or Esc ends"},
    {.action = Action::Pointer, .name = "pointer", .chinese = "光标教鞭：教鞭代替鼠标指针，再用一次关闭", .english = "cursor pointer: the pointer replaces the mouse cursor; again turns it off"},
    {.action = Action::Searchlight, .name = "searchlight", .chinese = "探照灯", .english = "searchlight"},
    {.action = Action::Countdown, .name = "countdown", .chinese = "倒计时，时间写成 分:秒，例如 3:00", .english = "countdown, time as M:SS, for example 3:00"},
    {.action = Action::Emoticons, .name = "emoticons", .chinese = "表情", .english = "emoticons"},
    {.action = Action::Quit, .name = "quit", .chinese = "退出正在运行的课堂助手", .english = "quit the running program"},
};

// Show has no row in kActions, so it has no option and is sent with this word instead.
constexpr char kShowWord[] = "show";

// Returns null for Show, which has no row; requestLine handles Show before it calls this.
const ActionOption *optionOf(Action action)
{
    for (const ActionOption &option : kActions)
        if (option.action == action)
            return &option;
    return nullptr;
}

// Matching is exact and case-sensitive. Any word not in the table gives null, and that includes
// "show".
const ActionOption *optionNamed(QStringView name)
{
    for (const ActionOption &option : kActions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

QString seeHelp()
{
    return QStringLiteral("\n用 ketang --help 查看用法。 (See ketang --help.)");
}

CommandLine failure(const QString &text)
{
    CommandLine line;
    line.outcome = CommandLine::Outcome::Error;
    line.error = text + seeHelp();
    return line;
}

QString invalidTime(const QString &time)
{
    return QStringLiteral("“%1”不是有效的倒计时时间：请写成 分:秒，秒在 00 到 59 之间，例如 3:00。\n"
                          "(\"%1\" is not a countdown time: write M:SS with seconds 00 to 59, for example 3:00.)")
        .arg(time);
}

} // namespace

std::optional<std::chrono::seconds> countdownTimeFromText(const QString &time)
{
    // The pattern needs one to four digits of minutes and exactly two digits of seconds. 3:00 and
    // 120:05 match; 3:5 and 3 do not. Blanks around the text are trimmed first.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4}):(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(time.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int minutes = match.captured(1).toInt();
    const int seconds = match.captured(2).toInt();
    // 0:60 fails on the seconds and 0:00 because it is zero. 9999:59 is the largest time accepted,
    // 599999 seconds, well within int.
    if (seconds >= 60 || minutes * 60 + seconds == 0)
        return std::nullopt;
    return std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

QString countdownTimeText(std::chrono::seconds time)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(time);
    // Minutes are neither limited to 59 nor padded, while seconds are padded to two digits: 185
    // seconds gives 3:05, and 3600 gives 60:00.
    return QStringLiteral("%1:%2").arg(minutes.count()).arg((time - minutes).count(), 2, 10, QLatin1Char('0'));
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // With this mode -draw means --draw: a single dash followed by a word names a whole long
    // option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}));
    for (const ActionOption &option : kActions) {
        QCommandLineOption commandOption(QString::fromLatin1(option.name));
        if (option.action == Action::Countdown)
            commandOption.setValueName(QStringLiteral("M:SS"));
        parser.addOption(commandOption);
    }

    // The parser skips the first entry as the program's name, so an empty list is given one;
    // otherwise there would be no name to skip.
    if (!parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("ketang")} : arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Unknown names come back without dashes. One dash is put back for a single letter and
            // two for anything longer, so -x and --foo are reported as given.
            const QString name = (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + unknown.first();
            return failure(QStringLiteral("未知的选项：%1\n(unknown option: %1)").arg(name));
        }
        // The only other failure: an option that takes a value came without one.
        return failure(QStringLiteral("--countdown 需要一个时间，例如 --countdown 3:00。\n"
                                      "(--countdown needs a time, for example --countdown 3:00.)"));
    }
    CommandLine line;
    // Once parsing has succeeded, --help wins over anything given with it, and --version over
    // everything but --help.
    if (parser.isSet(QStringLiteral("help"))) {
        line.outcome = CommandLine::Outcome::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.outcome = CommandLine::Outcome::Version;
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("多余的参数：%1\n(unexpected argument: %1)").arg(parser.positionalArguments().first()));

    QStringList given;
    // optionNames lists a name once for each time it occurs, so --draw --draw counts as one
    // action, while two different names are an error.
    for (const QString &name : parser.optionNames()) {
        if (!given.contains(name))
            given << name;
    }
    if (given.size() > 1)
        return failure(QStringLiteral("一次只能给出一个动作：--%1 和 --%2\n(one action at a time: --%1 and --%2)")
                           .arg(given.at(0), given.at(1)));
    if (given.isEmpty())
        return line;

    // given holds one name. Help and version have already returned, so the name has a row in the
    // table.
    line.request.action = optionNamed(given.first())->action;
    if (line.request.action == Action::Countdown) {
        // Every value of a repeated --countdown is checked, and the last one is used: --countdown
        // 1:00 --countdown 2:00 counts down two minutes.
        const QStringList times = parser.values(QStringLiteral("countdown"));
        for (const QString &time : times) {
            if (!countdownTimeFromText(time))
                return failure(invalidTime(time));
        }
        line.request.countdown = *countdownTimeFromText(times.last());
    }
    return line;
}

QString usageText()
{
    QString text = QStringLiteral(
        "用法：ketang [动作]\n"
        "Usage: ketang [action]\n"
        "\n"
        "启动课堂助手。它已在运行时，动作交给正在运行的课堂助手去做；不给动作时，苹果来到最前面。\n"
        "Starts ketang. When it is running already, the running program carries out the action;\n"
        "without an action its apple comes to the front.\n"
        "\n"
        "动作 (actions):\n");
    auto add = [&text](const QString &option, const char *chinese, const char *english) {
        text += QStringLiteral("  %1\n      %2\n      %3\n").arg(option, QString::fromUtf8(chinese), QString::fromUtf8(english));
    };
    for (const ActionOption &option : kActions) {
        QString name = QStringLiteral("--") + QLatin1String(option.name);
        if (option.action == Action::Countdown)
            name += QStringLiteral(" M:SS");
        add(name, option.chinese, option.english);
    }
    text += QStringLiteral("\n其他选项 (other options):\n");
    add(QStringLiteral("--import 文件 [--sheet 工作表] [--class 班级]"),
        "把工作簿中的名单导入数据文件夹的班级数据库，不显示窗口",
        "import a class list from a workbook into the data folder's class database, without windows");
    add(QStringLiteral("-h, --help"), "显示本说明", "show this help");
    add(QStringLiteral("-v, --version"), "显示版本", "show the version");
    text += QStringLiteral("\n选项不对时退出状态为 %1。 (Exit status %1 for options it cannot read.)\n").arg(kUsageExitStatus);
    return text;
}

QString versionText()
{
    return QStringLiteral("ketang (课堂助手) " KETANG_VERSION "\n");
}

QByteArray requestLine(const InstanceRequest &request)
{
    // A countdown of 180 seconds is written as "countdown 3:00" followed by a newline; Show is
    // written as "show" and a newline.
    if (request.action == Action::Show)
        return QByteArray(kShowWord) + '\n';
    QByteArray line(optionOf(request.action)->name);
    if (request.action == Action::Countdown)
        line += ' ' + countdownTimeText(request.countdown).toUtf8();
    return line + '\n';
}

std::optional<InstanceRequest> parseRequestLine(const QByteArray &bytes)
{
    QByteArray line = bytes;
    // Only one trailing newline is removed. A carriage return stays in the line, so the word is
    // not found.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line == kShowWord)
        return InstanceRequest{};
    const qsizetype space = line.indexOf(' ');
    const QString word = QString::fromUtf8(space < 0 ? line : line.left(space));
    const ActionOption *option = optionNamed(word);
    if (!option)
        return std::nullopt;
    InstanceRequest request{.action = option->action};
    // A countdown needs a space followed by a valid time. Every other action must have nothing
    // after its word, so "draw x" is refused.
    if (option->action == Action::Countdown) {
        const std::optional<std::chrono::seconds> time
            = space < 0 ? std::nullopt : countdownTimeFromText(QString::fromUtf8(line.mid(space + 1)));
        if (!time)
            return std::nullopt;
        request.countdown = *time;
    } else if (space >= 0) {
        return std::nullopt;
    }
    return request;
}
