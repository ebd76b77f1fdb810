#include "model/MacroDocument.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <cstring>
#include <functional>

bool MacroDocument::loadFile(const QString& path, QString* error)
{
    clear();
    const QByteArray name = QFile::encodeName(path);
    return finish(m_doc.load_file(name.constData(), parseOptions, pugi::encoding_auto), error);
}

bool MacroDocument::loadCheckedFile(const QString& path, QString* error)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QFile::encodeName(path).toStdString(), bytes);
    if (!read) {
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
    // Parsed as loadFile parses a file, so that both read the same tree.
    clear();
    return finish(m_doc.load_buffer(bytes.data(), bytes.size(), parseOptions, pugi::encoding_auto), error);
}

bool MacroDocument::takeBytes(std::string& bytes, QString* error)
{
    clear();
    m_bytes.swap(bytes);
    const bool loaded = finish(
        m_doc.load_buffer_inplace(m_bytes.data(), m_bytes.size(), parseOptions, pugi::encoding_auto), error);
    // A text in another encoding than UTF-8 was converted into a buffer of pugixml's own, which the document
    // points into instead: the bytes are no longer needed.
    const char* name = m_doc.document_element().name();
    const std::less<const char*> before;
    const bool pointsIntoBytes =
        !before(name, m_bytes.data()) && before(name, m_bytes.data() + m_bytes.size());
    if (!loaded || (m_doc.document_element() && !pointsIntoBytes))
        std::string().swap(m_bytes);
    return loaded;
}

bool MacroDocument::loadText(const QString& text, QString* error)
{
    clear();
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
