#pragma once

// Whether the program, not the user, is changing the detail fields and choosers: their change handlers
// leave such changes alone. The window holds one, shared by both sides.
class FieldGuard
{
public:
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    bool m_active = false;
};
