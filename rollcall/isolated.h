#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// Runs `work` in a child process and returns what it produced, or nothing
// when the child crashed, was killed or took longer than `timeoutMs`. Used
// for a library that parses untrusted files and is known to overrun its
// buffers on some damaged ones: whatever it does stays in the child.
std::optional<QByteArray> runIsolated(const std::function<QByteArray()> &work, int timeoutMs = 10000);
