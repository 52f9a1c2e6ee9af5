#pragma once

// A pause of the program's own flow: the caller goes on after `ms`
// milliseconds. Meanwhile windows keep painting and timers keep running, but
// no mouse or key input is taken, so the user cannot start anything else.
void pauseFor(int ms);

// Keeps a handler from running again while an earlier call of it is still
// inside a pause. Use: `ReentryGuard guard(m_busy); if (!guard) return;`
class ReentryGuard
{
public:
    explicit ReentryGuard(bool &busy) : m_busy(busy), m_entered(!busy) { if (m_entered) m_busy = true; }
    ~ReentryGuard() { if (m_entered) m_busy = false; }
    explicit operator bool() const { return m_entered; }
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

private:
    bool &m_busy;
    bool m_entered;
};
