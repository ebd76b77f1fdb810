#include "ui/MacroComparison.h"

#include "platform/AtomicFile.h"
#include "platform/DiffViewer.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QDir>

#include <cstdlib>

MacroComparison::~MacroComparison()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

MacroComparison::Outcome MacroComparison::compare(const DiffViewer& viewer, const QString& left,
                                                  const QString& right)
{
    if (!viewer.isValid())
        return Outcome::NoViewer;
    const QString where = folder();
    const bool written =
        !where.isEmpty() &&
        AtomicFile::write((where + QStringLiteral("/f1.txt")).toStdString(), left.toStdString()) &&
        AtomicFile::write((where + QStringLiteral("/f2.txt")).toStdString(), right.toStdString());
    if (!written)
        return Outcome::FilesNotWritten;
    const ProcessRunner::Result result = Platform::runner().run(
        viewer.program(), viewer.arguments(QStringLiteral("f1.txt"), QStringLiteral("f2.txt")), where);
    return result.output.contains(QLatin1String("identical"), Qt::CaseInsensitive) ? Outcome::Identical
                                                                                   : Outcome::Shown;
}

QString MacroComparison::folder()
{
    if (!m_folder.isEmpty() && QDir(m_folder).exists())
        return m_folder;
    // A private folder, so that nobody else can plant or read the comparison files.
    QByteArray pattern =
        (Platform::folders().temporary() + QStringLiteral("/Branwick-compare-XXXXXX")).toLocal8Bit();
    if (!::mkdtemp(pattern.data()))
        return {};
    m_folder = QString::fromLocal8Bit(pattern);
    return m_folder;
}

QString MacroComparison::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::FilesNotWritten:
        return QStringLiteral("Unable to write the files to compare in the temporary folder.");
    case Outcome::Identical:
        return QStringLiteral("The two macros are identical.");
    case Outcome::NoViewer:
    case Outcome::Shown:
        break;
    }
    return {};
}
