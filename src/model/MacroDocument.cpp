#include "model/MacroDocument.h"

#include "model/MacroPlistCheck.h"
#include "model/PlistTextDecoder.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

bool MacroDocument::loadFile(const QString& path, QString* error)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QFile::encodeName(path).toStdString(), bytes);
    if (!read) {
        m_doc.reset();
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
        m_doc.reset();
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
        m_doc.reset();
        if (error)
            *error = QString::fromStdString(check.message());
        return false;
    }
    return loadBytes(bytes, error);
}

bool MacroDocument::loadBytes(const std::string& bytes, QString* error)
{
    PlistTextDecoder decoded;
    if (const PlistCheckFault problem = decoded.decode(bytes, PlistTextDecoder::Rules::Encoding);
        problem.found())
        return refuse(problem, error);
    return finish(
        m_doc.load_buffer(decoded.text().data(), decoded.text().size(), parseOptions, pugi::encoding_utf8),
        error);
}

bool MacroDocument::takeBytes(std::string& bytes, QString* error)
{
    // Read as the macro plist check and plister read them, never by pugixml's own guess of the encoding.
    if (const PlistCheckFault problem = PlistTextDecoder::decodeInPlace(bytes); problem.found())
        return refuse(problem, error);
    const size_t size = bytes.size();
    void* buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (!buffer)
        return finish(m_doc.load_buffer(bytes.data(), size, parseOptions, pugi::encoding_utf8), error);
    std::memcpy(buffer, bytes.data(), size);
    std::string().swap(bytes);
    return finish(m_doc.load_buffer_inplace_own(buffer, size, parseOptions, pugi::encoding_utf8), error);
}

bool MacroDocument::loadText(const QString& text, QString* error)
{
    const QByteArray utf8 = text.toUtf8();
    return finish(m_doc.load_buffer(utf8.constData(), size_t(utf8.size()), parseOptions, pugi::encoding_utf8),
                  error);
}

pugi::xml_node MacroDocument::rootNode() const
{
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
    return QStringLiteral("its <dict> holds no <array> of items");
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
        if (problem.offset >= 0)
            *error += QStringLiteral(" at offset %1").arg(problem.offset);
    }
    return false;
}
