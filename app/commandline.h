#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// What a start of the program asks the running instance to do. A bare start
// only brings the apple to the front.
struct InstanceRequest
{
    enum class Action { Show, RollCall, Draw, Doodle, Pointer, Searchlight, Countdown, Emoticons, Quit };
    Action action = Action::Show;
    std::chrono::seconds countdown{0}; // Countdown only: the time

    bool operator==(const InstanceRequest &other) const = default;
};

// The command line, read before anything else starts (no display needed).
struct CommandLine
{
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    InstanceRequest request; // Run
    QString error;           // Error: what was wrong, for the terminal
};

// `arguments` as main() gets them, the program's name first. A line with
// --import never gets here: the import command takes it first.
CommandLine parseCommandLine(const QStringList &arguments);

// Usage in Chinese and English, and the version line.
QString usageText();
QString versionText();

// The exit status for a command line that cannot be read.
inline constexpr int kUsageExitStatus = 2;

// The time of "M:SS" ("3:00" is three minutes, "0:30" half a minute), as a
// countdown's time is written on the command line and on the wire; nothing
// when the text is not of that form, has 60 seconds or more, or is zero.
std::optional<std::chrono::seconds> countdownTimeFromText(const QString &time);
// The other way: "M:SS" for a time.
QString countdownTimeText(std::chrono::seconds time);

// One request on the wire: a single line such as "countdown 3:00\n".
QByteArray requestLine(const InstanceRequest &request);
// The request of a line as requestLine() writes it (with or without the
// newline); nothing for anything else.
std::optional<InstanceRequest> parseRequestLine(const QByteArray &line);
