/*
 * Saves a dropped item's XML fragment into a macro plist file, either by splicing it in front of
 * the file's last "</array>" or by writing a whole new plist around it. appendToFile runs the
 * fragment check, reads the file, compares its state with the one shown, decodes it as UTF-8,
 * finds the insertion point and checks permission. It stops at the first failure with nothing
 * written. createFile needs only the fragment check and permission. Both end in write(), which
 * hands UTF-8 bytes to MacroFileWriter and turns its statuses into PlistSaver's.
 */
#include "model/PlistSaver.h"

#include "model/MacroFileWriter.h"
#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace
{

const QChar lf(10);
const QString closingArray = QStringLiteral("</array>");
// The 100 here matches the text of noInsertionPointMessage and the header's description.
constexpr int searchWindow = 100;

// Index of the first of the last n characters of text, counting a surrogate pair as one character.
int windowStart(const QString& text, int n)
{
    int start = int(text.size());
    // Stepping back over a low surrogate whose high half precedes it counts the pair once. For
    // example, with "ab" plus one pair (size 4) and n = 2, start goes 4→2→1, taking "b" and the
    // pair.
    for (int i = 0; i < n && start > 0; ++i) {
        --start;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
    }
    return start;
}

PlistSaver::Result failed(PlistSaver::Status status, const QString& message)
{
    return {status, message, {}};
}

// Whether the file at path may be written; a file not there yet needs a writeable folder.
bool writeable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isWritable();
    // A file not there yet is judged by whether its folder may be written.
    return QFileInfo(info.absolutePath()).isWritable();
}

// Writes text to path; with shown, only while the file is still in that state.
PlistSaver::Result write(const QString& path, const QString& text, const MacroFileState* shown = nullptr)
{
    const QByteArray utf8 = text.toUtf8();
    std::optional<std::string> expected;
    // With a shown state, its SHA-256 is passed as the expected content, so the writer can refuse
    // with ChangedSince when the file differs; createFile passes none.
    if (shown)
        expected = shown->sha256().toStdString();
    const auto result =
        MacroFileWriter::write(QFile::encodeName(path).toStdString(), utf8.toStdString(), expected);
    if (result.status == MacroFileWriter::Status::NotAMacroPlist)
        return failed(PlistSaver::Status::NotAMacroPlist, QString::fromStdString(result.message));
    if (result.status == MacroFileWriter::Status::ChangedSince)
        return failed(PlistSaver::Status::ChangedSince, QString::fromStdString(result.message));
    if (!result)
        return failed(PlistSaver::Status::WriteFailed, QString::fromStdString(result.message));
    // The new state comes from the same bytes that were written, so a later append can compare
    // against it.
    return {PlistSaver::Status::Written, {}, MacroFileState::ofBytes(utf8)};
}

PlistSaver::Result badFragment(const QString& why)
{
    return failed(PlistSaver::Status::BadFragment,
                  QStringLiteral("The dropped item is not a macro plist item (") + why +
                      QStringLiteral("). Nothing was saved."));
}

} // namespace

const QString PlistSaver::noInsertionPointMessage =
    QStringLiteral("No instance of </array> found in last 100 characters. cannot save plist.");
const QString PlistSaver::permissionMessage =
    QStringLiteral("You don't have permission to write to that file");

PlistSaver::Result PlistSaver::appendToFile(const QString& path, const QString& fragment,
                                            const MacroFileState& shown)
{
    QString why;
    // The fragment is checked first, so a bad fragment never causes the file to be read.
    if (!isItemFragment(fragment, &why))
        return badFragment(why);

    std::string bytes;
    const auto read = AtomicFile::read(QFile::encodeName(path).toStdString(), bytes);
    if (!read)
        return failed(Status::Unreadable,
                      QString::fromStdString(read.error) + QStringLiteral(". Nothing was saved."));
    // The bytes are compared with the shown state before any decoding or editing.
    if (MacroFileState::ofBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))) != shown)
        return failed(Status::ChangedSince, path + QStringLiteral(" was changed by another program since it "
                                                                  "was shown. Nothing was saved."));
    // The fragment is UTF-8; written into a file in another encoding it would garble the file.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError())
        return failed(Status::Unreadable, QStringLiteral("The file ") + path +
                                              QStringLiteral(" is not UTF-8 text. Nothing was saved."));

    // Insertion works on the decoded text, so point counts UTF-16 units, not bytes.
    const int point = insertionPoint(text);
    if (point < 0)
        return failed(Status::NoInsertionPoint, noInsertionPointMessage);
    if (!writeable(path))
        return failed(Status::NotWriteable, permissionMessage);
    // shown is passed again, so a change between this read and the write is still caught by the
    // writer.
    return write(path, insertAt(text, point, fragment), &shown);
}

PlistSaver::Result PlistSaver::createFile(const QString& path, const QString& fragment)
{
    QString why;
    if (!isItemFragment(fragment, &why))
        return badFragment(why);
    if (!writeable(path))
        return failed(Status::NotWriteable, permissionMessage);
    return write(path, newFileText(fragment));
}

int PlistSaver::insertionPoint(const QString& text)
{
    const int point = int(text.lastIndexOf(closingArray, -1, Qt::CaseInsensitive));
    // For example, a 1000-character text of BMP characters only, ending
    // "</array></dict></plist>\n", has its last "</array>" at 976, which is at least the window
    // start of 900, so 976 is used.
    return point >= windowStart(text, searchWindow) ? point : -1;
}

QString PlistSaver::insertAt(const QString& text, int point, const QString& fragment)
{
    // The line feed after the fragment puts "</array>" on a line of its own.
    return text.left(point) + fragment + lf + text.mid(point);
}

QString PlistSaver::newFileText(const QString& fragment)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "<key>name</key>\n"
                          "<string>ROOT</string>\n"
                          "<key>submenu</key><array>\n") +
           fragment + lf + QStringLiteral("</array></dict></plist>\n");
}

bool PlistSaver::isItemFragment(const QString& fragment, QString* why)
{
    const QByteArray utf8 = fragment.toUtf8();
    // The check works on UTF-8 bytes, the same form write() saves.
    const MacroPlistCheck::Result check =
        MacroPlistCheck::checkFragment({utf8.constData(), size_t(utf8.size())});
    // why is filled from the check's message whenever it is given.
    if (why)
        *why = QString::fromStdString(check.message());
    return bool(check);
}
