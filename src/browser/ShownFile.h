#pragma once

#include "model/MacroFileState.h"
#include "platform/FileRef.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class FileWatch;
class MacroDocument;

// The macro file a tree shows: the document parsed from the bytes last read, the state of those very
// bytes, and a watch on the file that tells when another program has made them something else.
class ShownFile : public QObject
{
    Q_OBJECT
public:
    explicit ShownFile(QObject* parent = nullptr);
    ~ShownFile() override;

    // Sees what a read found before it is parsed: the bytes, or null with why they could not be read
    // (empty when the file is not there).
    using BytesSeen = std::function<void(const std::string* bytes, const QString& readError)>;

    // The file to show; none for nothing. It is read and watched from the next read on.
    void setFile(const FileRef& file);
    const FileRef& file() const { return m_file; }

    // Reads the file's bytes once, parses them into a fresh document and keeps their state; returns what
    // the user should hear of (a file that cannot be read, is no XML or holds no macro plist), empty when
    // nothing. A missing file, a folder or none gives an empty document.
    QString read();
    // Shows the next read's bytes to seen before they are parsed (never for none or a folder), so that they
    // are read once for both; later reads show nothing.
    void showNextRead(BytesSeen seen) { m_nextReadSeen = std::move(seen); }
    // The document of the last read.
    const MacroDocument& document() const { return *m_document; }
    // The state of the bytes of the last read: missing for a file not there, unknown for none, a folder
    // or a file that could not be read.
    const MacroFileState& state() const { return m_state; }
    // The watch on the file (its settle time can be set).
    FileWatch& watch() const { return *m_watch; }

signals:
    // The file changed and its bytes are no longer those of the last read.
    void changedElsewhere();

private:
    void onStirred();

    FileRef m_file;
    std::unique_ptr<MacroDocument> m_document;
    MacroFileState m_state;
    FileWatch* m_watch;
    BytesSeen m_nextReadSeen;
};
