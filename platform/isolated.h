#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Runs `program` with `arguments` in a process of its own and returns what
// it wrote to its standard output, or nothing when it could not be started,
// crashed, was killed, ended with a status other than 0, or took longer
// than `timeoutMs` (it is killed then). For a library that parses untrusted
// files and is known to overrun its buffers on some damaged ones: whatever
// it does stays in the helper program. The program is started with
// posix_spawn, never a fork() of this process, which runs threads: a forked
// copy of them may wait for ever on a lock that another thread held.
std::optional<QByteArray> runIsolated(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

// The helper program `fileName` as installed beside the running program.
QString programBeside(const QString &fileName);
