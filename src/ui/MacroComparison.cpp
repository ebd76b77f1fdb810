#include "ui/MacroComparison.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/DiffViewer.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QDir>

#include <cstdlib>

namespace
{

// Longest name part of a comparison file, in UTF-8 bytes: file names hold 255.
constexpr int longestName = 200;

} // namespace

MacroComparison::~MacroComparison()
{
    for (const QString& folder : std::as_const(m_folders))
        QDir(folder).removeRecursively();
}

MacroComparison::Outcome MacroComparison::compare(const DiffViewer& viewer, const QString& name,
                                                  const QString& left, const QString& right)
{
    return compare(viewer, name, left, right, {QStringLiteral("Installed"), QStringLiteral("Source")});
}

MacroComparison::Outcome MacroComparison::compare(const DiffViewer& viewer, const QString& name,
                                                  const QString& left, const QString& right,
                                                  const Sides& sides)
{
    if (!viewer.isValid())
        return Outcome::NoViewer;
    const QString folder = newFolder();
    const QString first = fileName(sides.left, name);
    const QString second = fileName(sides.right, name);
    const bool written =
        !folder.isEmpty() &&
        AtomicFile::write((folder + QLatin1Char('/') + first).toStdString(), left.toStdString()) &&
        AtomicFile::write((folder + QLatin1Char('/') + second).toStdString(), right.toStdString());
    if (!written) {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        Platform::dialogs().message(message(Outcome::FilesNotWritten));
        return Outcome::FilesNotWritten;
    }
    m_folders << folder;
    Platform::runner().start(
        viewer.program(), viewer.arguments(first, second), folder, this,
        [this, folder](const ProcessRunner::Result& result) { ended(folder, result.output); });
    return Outcome::Started;
}

void MacroComparison::ended(const QString& folder, const QString& output)
{
    m_folders.removeAll(folder);
    QDir(folder).removeRecursively();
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
    while (safe.toUtf8().size() > longestName) {
        safe.chop(1);
        // Never half a character outside the basic plane.
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    return side + QStringLiteral(" \u2013 ") + safe + QStringLiteral(".txt");
}

QString MacroComparison::newFolder()
{
    // A private folder, so that nobody else can plant or read the comparison files.
    QByteArray pattern =
        (Platform::folders().temporary() + QStringLiteral("/Branwick-compare-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(pattern.data()))
        return {};
    return QString::fromLocal8Bit(pattern);
}

QString MacroComparison::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::FilesNotWritten:
        return QStringLiteral("Unable to write the files to compare in the temporary folder.");
    case Outcome::Identical:
        return QStringLiteral("The two macros are identical.");
    case Outcome::NoViewer:
    case Outcome::Started:
        break;
    }
    return {};
}
