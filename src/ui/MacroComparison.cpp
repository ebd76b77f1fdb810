/*
 * Writes two texts to files in a fresh private temporary folder and starts a diff viewer on them,
 * returning without waiting. While a viewer runs, its folder's QTemporaryDir is held in m_folders.
 * When the runner calls back, ended drops that entry, which deletes the folder, and reports when
 * the viewer's output says the two are identical. fileName and message are static helpers.
 */
#include "ui/MacroComparison.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/DiffViewer.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QTemporaryDir>

#include <algorithm>

namespace
{

// Longest name part of a comparison file, in UTF-8 bytes: file names hold 255.
constexpr int longestName = 200;

} // namespace

MacroComparison::MacroComparison(const SpecialFolders& folders, ProcessRunner& runner, QObject* parent)
    : QObject(parent), m_systemFolders(folders), m_runner(runner)
{
}

MacroComparison::~MacroComparison() = default;

MacroComparison::Outcome MacroComparison::compare(const DiffViewer& viewer, const QString& name,
                                                  const QString& left, const QString& right)
{
    return compare(viewer, name, left, right, {QStringLiteral("Installed"), QStringLiteral("Source")});
}

MacroComparison::Outcome MacroComparison::compare(const DiffViewer& viewer, const QString& name,
                                                  const QString& left, const QString& right,
                                                  const Sides& sides)
{
    // Without a valid viewer no folder is made and nothing runs.
    if (!viewer.isValid())
        return Outcome::NoViewer;
    // A private folder (QTemporaryDir makes it 0700), so that nobody else can plant or read the comparison
    // files; it goes with its QTemporaryDir.
    auto made = std::make_unique<QTemporaryDir>(m_systemFolders.temporary() +
                                                QStringLiteral("/Branwick-compare-XXXXXX"));
    const QString folder = made->path();
    const QString first = fileName(sides.left, name);
    const QString second = fileName(sides.right, name);
    // An invalid folder skips both writes, and a failed first write skips the second; either way
    // the QTemporaryDir dies on return, taking any written file with it.
    const bool written =
        made->isValid() &&
        AtomicFile::write((folder + QLatin1Char('/') + first).toStdString(), left.toStdString()) &&
        AtomicFile::write((folder + QLatin1Char('/') + second).toStdString(), right.toStdString());
    if (!written) {
        Platform::dialogs().message(message(Outcome::FilesNotWritten));
        return Outcome::FilesNotWritten;
    }
    // Held before starting so the folder outlives this call; the callback captures the path to
    // find it again.
    m_folders.push_back(std::move(made));
    m_runner.start(viewer.program(), viewer.arguments(first, second), folder, this,
                   [this, folder](const ProcessRunner::Result& result) { ended(folder, result.output); });
    return Outcome::Started;
}

void MacroComparison::ended(const QString& folder, const QString& output)
{
    // Matching by path drops only the comparison that ended, leaving other open viewers' folders
    // in place.
    m_folders.erase(std::remove_if(m_folders.begin(), m_folders.end(),
                                   [&](const auto& made) { return made->path() == folder; }),
                    m_folders.end());
    if (output.contains(QLatin1String("identical"), Qt::CaseInsensitive))
        Platform::dialogs().message(message(Outcome::Identical));
}

QString MacroComparison::fileName(const QString& side, const QString& name)
{
    QString safe;
    for (const QChar c : name) {
        const bool unfit = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
                           c.category() == QChar::Other_Control;
        safe += unfit ? QLatin1Char('_') : c;
    }
    // Counts UTF-8 bytes, not characters: a 120-character name of two-byte letters is 240 bytes
    // and loses 20 characters to reach 200.
    while (safe.toUtf8().size() > longestName) {
        safe.chop(1);
        // Never half a character outside the basic plane.
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    return side + QStringLiteral(" \u2013 ") + safe + QStringLiteral(".txt");
}

QString MacroComparison::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::FilesNotWritten:
        return QStringLiteral("Unable to write the files to compare in the temporary folder.");
    case Outcome::Identical:
        return QStringLiteral("The two macros are identical.");
    // These outcomes need no message, so they fall through to the empty string.
    case Outcome::NoViewer:
    case Outcome::Started:
        break;
    }
    return {};
}
