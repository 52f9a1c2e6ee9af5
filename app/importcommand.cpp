/*
 * Carries out the command-line import before any window exists. It looks for "--import" in the raw
 * arguments and returns nothing if it is absent, so the caller can go on with a normal start.
 * Otherwise it parses the options under a console-only application and opens the class database of
 * the chosen data folder. It then hands the file, sheet and class to importNameList, prints its
 * messages, and returns its status. A usage error gives 2 and a database that cannot be opened
 * gives 1.
 */
#include "importcommand.h"

#include "common/datafolder.h"
#include "common/datafolderchoice.h"
#include "rollcall/nameimport.h"
#include "store/classdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

// Runs on argv before any Qt application exists. It skips argv[0] and matches "--import" exactly,
// or the 9-character prefix "--import=", so "--importer" does not count.
bool asksForImport(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--import") == 0 || std::strncmp(argv[i], "--import=", 9) == 0)
            return true;
    }
    return false;
}

// Converts to the local 8-bit encoding for the console and ends each message with a newline.
void print(std::FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

std::optional<int> runImportCommand(int argc, char **argv)
{
    if (!asksForImport(argc, argv))
        return std::nullopt;
    // A QCoreApplication, so no display is needed; it lives only until this function returns.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption importOption(QStringLiteral("import"), QStringLiteral("导入名单的工作簿"), QStringLiteral("FILE"));
    const QCommandLineOption sheetOption(QStringLiteral("sheet"), QStringLiteral("要导入的工作表"), QStringLiteral("NAME"));
    const QCommandLineOption classOption(QStringLiteral("class"), QStringLiteral("导入到的班级（没有时新建）"), QStringLiteral("NAME"));
    parser.addOptions({importOption, sheetOption, classOption});
    // parse() fails on an unknown option or a missing value; leftover positional arguments are
    // refused as well.
    if (!parser.parse(app.arguments()) || !parser.positionalArguments().isEmpty()) {
        // The parser's own texts are English; the technician reads Chinese.
        print(stderr, parser.positionalArguments().isEmpty()
                          ? QStringLiteral("命令行参数有误。")
                          : QStringLiteral("多余的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
        print(stderr, QStringLiteral("用法：ketang --import 文件 [--sheet 工作表] [--class 班级]"));
        return 2;
    }
    // The class database of the data folder that the program itself uses.
    if (const QString problem = useChosenDataFolder().problem; !problem.isEmpty())
        print(stderr, problem);
    ClassDb db(QStringLiteral("ketang-import"));
    // runDbAction returns false when opening fails, after its handler has printed the error.
    if (!runDbAction([&] { db.open(DataFolder::database()); }, [](const DbError &error) { print(stderr, error.message()); }))
        return 1;
    if (const QString notice = db.takeNotice(); !notice.isEmpty())
        print(stderr, notice);
    const ImportResult result = importNameList(
        db, {.path = parser.value(importOption), .sheet = parser.value(sheetOption), .className = parser.value(classOption)});
    // Every message goes to stdout when the status is 0, and to stderr otherwise.
    for (const QString &message : result.messages)
        print(result.status == 0 ? stdout : stderr, message);
    return result.status;
}
