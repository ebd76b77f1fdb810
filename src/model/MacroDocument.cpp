/*
 * Loads a macro plist's bytes into a pugixml document. Every entry point clears or fails into an
 * empty document, so a failed load never leaves the old tree or a partial one. loadFile reads the
 * file and hands the bytes to takeBytes. The checked loaders run MacroPlistCheck first and then
 * loadBytes. Bytes are decoded by PlistTextDecoder before parsing, except in loadText, which
 * starts from text. finish and refuse turn parser or decoder failures into a message with a byte
 * offset when one is known.
 */
#include "model/MacroDocument.h"

#include "model/MacroPlistCheck.h"
#include "model/PlistTextDecoder.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>

bool MacroDocument::loadFile(const QString& path, QString* error)
{
    clear();
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QFile::encodeName(path).toStdString(), bytes);
    if (!read) {
        // A missing file is told in the parser's own words, as when it read files itself.
        if (error)
            *error = read.code == ENOENT ? QStringLiteral("File was not found")
                                         : QString::fromStdString(read.error);
        return false;
    }
    return takeBytes(bytes, error);
}

bool MacroDocument::loadCheckedFile(const QString& path, QString* error)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QFile::encodeName(path).toStdString(), bytes);
    if (!read) {
        // The document is cleared only here, because on success loadBytes clears it itself.
        clear();
        if (error)
            *error = QString::fromStdString(read.error);
        return false;
    }
    return loadCheckedBytes(bytes, error);
}

bool MacroDocument::loadCheckedBytes(const std::string& bytes, QString* error)
{
    const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(bytes);
    if (!check) {
        clear();
        if (error)
            *error = QString::fromStdString(check.message());
        return false;
    }
    return loadBytes(bytes, error);
}

bool MacroDocument::loadBytes(const std::string& bytes, QString* error)
{
    clear();
    PlistTextDecoder decoded;
    // Bytes the decoder refuses never reach pugixml. The message carries the decoder's reason and
    // offset.
    if (const PlistCheckFault problem = decoded.decode(bytes, PlistTextDecoder::Rules::Encoding);
        problem.found())
        return refuse(problem, error);
    // load_buffer copies the decoded text, so the decoder may go out of scope afterwards.
    return finish(
        m_doc.load_buffer(decoded.text().data(), decoded.text().size(), parseOptions, pugi::encoding_utf8),
        error);
}

bool MacroDocument::takeBytes(std::string& bytes, QString* error)
{
    clear();
    // Read as the macro plist check and plister read them, never by pugixml's own guess of the encoding; the
    // decoded text is UTF-8 in the same buffer, which the document then points into.
    if (const PlistCheckFault problem = PlistTextDecoder::decodeInPlace(bytes); problem.found())
        return refuse(problem, error);
    // The tree will point into m_bytes, so the buffer must live as long as the document. The
    // caller's string gets back the empty string left by clear().
    m_bytes.swap(bytes);
    const bool loaded = finish(
        m_doc.load_buffer_inplace(m_bytes.data(), m_bytes.size(), parseOptions, pugi::encoding_utf8), error);
    if (!loaded)
        std::string().swap(m_bytes);
    return loaded;
}

bool MacroDocument::loadText(const QString& text, QString* error)
{
    clear();
    // Text is already decoded, so it is parsed as UTF-8 without the decoder.
    const QByteArray utf8 = text.toUtf8();
    return finish(m_doc.load_buffer(utf8.constData(), size_t(utf8.size()), parseOptions, pugi::encoding_utf8),
                  error);
}

pugi::xml_node MacroDocument::rootNode() const
{
    // select_node returns the first match in document order, or an empty node when nothing
    // matches.
    return m_doc.select_node("/plist/dict/array").node();
}

QString MacroDocument::rootProblem() const
{
    if (rootNode())
        return {};
    const auto tag = [](pugi::xml_node node) {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(node.name()));
    };
    const pugi::xml_node root = m_doc.document_element();
    // Checks run from the outside in (element, name, dict), so the phrase names the first level
    // that fails.
    if (!root)
        return QStringLiteral("it holds no element");
    if (std::strcmp(root.name(), "plist") != 0)
        return QStringLiteral("its root element is %1, not <plist>").arg(tag(root));
    if (!root.child("dict")) {
        const pugi::xml_node first =
            root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
        return first ? QStringLiteral("its <plist> holds %1, not <dict>").arg(tag(first))
                     : QStringLiteral("its <plist> is empty");
    }
    // A <dict> exists here, but none of them holds an <array>, or rootNode would have found it.
    return QStringLiteral("its <dict> holds no <array> of items");
}

void MacroDocument::clear()
{
    m_doc.reset();
    std::string().swap(m_bytes);
}

bool MacroDocument::finish(const pugi::xml_parse_result& result, QString* error)
{
    if (result)
        return true;
    // pugixml may leave a partial tree behind; a failed load shows nothing.
    m_doc.reset();
    if (error) {
        *error = QString::fromUtf8(result.description());
        // Reading failures carry no position; parse errors do.
        if (result.status >= pugi::status_unrecognized_tag)
            *error += QStringLiteral(" at offset %1").arg(qlonglong(result.offset));
    }
    return false;
}

bool MacroDocument::refuse(const PlistCheckFault& problem, QString* error)
{
    m_doc.reset();
    if (error) {
        *error = QString::fromStdString(problem.reason);
        // A negative offset means the fault has no position.
        if (problem.offset >= 0)
            *error += QStringLiteral(" at offset %1").arg(problem.offset);
    }
    return false;
}
