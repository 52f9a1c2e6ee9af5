#pragma once

// The editing state of a grid's current row, as a database grid keeps it:
// browsing, editing a stored row, or inserting a new one, and whether
// anything was typed since. Leaving a row posts what was typed and drops an
// untouched edit or new row.
class RowEditState
{
public:
    enum class State { Closed, Browse, Edit, Insert };
    enum class Leaving { Nothing, Post, Cancel };

    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Closed; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }

    void close() { set(State::Closed, false); }
    void browse() { set(State::Browse, false); }
    void startEdit() { set(State::Edit, false); }
    void startInsert(bool modified = false) { set(State::Insert, modified); }
    void markModified() { m_modified = true; }

    // What leaving the current row must do.
    Leaving leaving() const
    {
        if (!isEditing())
            return Leaving::Nothing;
        return m_modified ? Leaving::Post : Leaving::Cancel;
    }

private:
    void set(State state, bool modified)
    {
        m_state = state;
        m_modified = modified;
    }

    State m_state = State::Closed;
    bool m_modified = false;
};
