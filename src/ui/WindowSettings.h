#pragma once

#include <QString>

#include <memory>

class QSettings;
class QSplitter;
class QWidget;

// Where the main window was, how large, and how its sides shared the width, kept from one run to the next.
class WindowSettings
{
public:
    // Kept in the settings Qt keeps for the organisation "Branwick" and the program "Branwick".
    WindowSettings();
    // Kept in the INI file at path; tests use a temporary one, never the user's own.
    explicit WindowSettings(const QString& path);
    ~WindowSettings();

    // Puts back the window's geometry and the splitter's state as last kept; false when none were kept
    // (the first run), leaving both as they are.
    bool restore(QWidget& window, QSplitter& splitter) const;
    // Keeps the window's geometry and the splitter's state; empty when kept, else why they were not.
    QString save(const QWidget& window, const QSplitter& splitter);

private:
    std::unique_ptr<QSettings> m_settings;
};
