#include "browser/ShownFile.h"

#include "model/MacroDocument.h"
#include "platform/AtomicFile.h"
#include "platform/FileWatch.h"

#include <QFile>

#include <cerrno>
#include <utility>

ShownFile::ShownFile(QObject* parent)
    : QObject(parent), m_document(std::make_unique<MacroDocument>()), m_watch(new FileWatch(this))
{
    connect(m_watch, &FileWatch::changed, this, &ShownFile::onStirred);
}

ShownFile::~ShownFile() = default;

void ShownFile::setFile(const FileRef& file)
{
    m_file = file;
    m_watch->watch(QString());
}

QString ShownFile::read()
{
    // The old document goes before the file is read again, so that the new one reuses its memory.
    m_document = std::make_unique<MacroDocument>();
    m_state = MacroFileState();
    // Watched from before the read, so that a change made while the file is read is told afterwards.
    m_watch->watch(m_file.isNull() ? QString() : m_file.path());
    const BytesSeen seen = std::exchange(m_nextReadSeen, nullptr);
    if (m_file.isNull() || m_file.isFolder())
        return {};
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QFile::encodeName(m_file.path()).toStdString(), bytes);
    if (seen)
        seen(read ? &bytes : nullptr,
             read || read.code == ENOENT ? QString() : QString::fromStdString(read.error));
    if (!read) {
        // A file that is not there (no TeXShop installed, a vanished source) is shown as an empty tree.
        if (read.code == ENOENT)
            m_state = MacroFileState::missing();
        return read.code == ENOENT ? QString() : QString::fromStdString(read.error);
    }
    m_state = MacroFileState::ofBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    QString error;
    if (!m_document->takeBytes(bytes, &error))
        return QStringLiteral("XML error: ") + error;
    if (const QString problem = m_document->rootProblem(); !problem.isEmpty())
        return m_file.name() + QStringLiteral(" is not a macro plist (") + problem +
               QStringLiteral("). Nothing is shown.");
    return {};
}

void ShownFile::onStirred()
{
    // Changes already read (the program's own, reloaded right after them) are not told again.
    if (!m_file.isNull() && MacroFileState::read(m_file.path()) != m_state)
        emit changedElsewhere();
}
