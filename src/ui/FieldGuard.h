#pragma once

// Whether the program, not the user, is changing the detail fields and choosers: their change handlers
// leave such changes alone. The window holds one, shared by both sides.
class FieldGuard
{
public:
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // Marks the program's own changes for as long as it lives, then puts back the state it found, so that
    // a change made inside another one does not end the outer one's guard.
    class Scope
    {
    public:
        explicit Scope(FieldGuard& guard) : m_guard(guard), m_was(guard.isActive()) { guard.setActive(true); }
        ~Scope() { m_guard.setActive(m_was); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldGuard& m_guard;
        bool m_was;
    };

private:
    bool m_active = false;
};
