#pragma once

#include <QString>
#include <QStringList>

class SpecialFolders;

// The outside program that shows two macro contents side by side: BBEdit's bbdiff or TextWrangler's
// twdiff on the Mac, Meld, KDiff3, Kompare or Diffuse on Linux, or one the user names.
class DiffViewer
{
public:
    // Where a user names a viewer of their own: this environment variable, else the setting below.
    static const char* const environmentVariable;
    static const QString settingsKey;
    // The Linux viewers looked up on PATH, in this order, as (display name, program name).
    static const QList<QPair<QString, QString>>& linuxViewers();
    // What the Compare button says when no viewer was found.
    static QString missingHint();

    DiffViewer() = default;

    // The viewer to use: the one the user names (a program name on searchPath or an absolute path),
    // else bbdiff, then twdiff in an Applications folder, else the first Linux viewer on searchPath;
    // none when nothing is found.
    static DiffViewer find(const SpecialFolders& folders, const QString& preferred,
                           const QStringList& searchPath);
    // The user's named viewer from the environment, else from the program's settings; empty when none.
    static QString preferredViewer();

    // True when a viewer was found.
    bool isValid() const { return !m_program.isEmpty(); }
    // The viewer's name for people ("BBEdit", "Meld").
    QString name() const { return m_name; }
    // The absolute path of the program that is run.
    QString program() const { return m_program; }
    // The argument list that compares the files first and second (names relative to the working folder).
    QStringList arguments(const QString& first, const QString& second) const;

private:
    DiffViewer(const QString& name, const QString& program) : m_name(name), m_program(program) {}

    QString m_name;
    QString m_program;
};
