#include "model/MacroDocument.h"

#include <QFile>

bool MacroDocument::loadFile(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    return finish(m_doc.load_file(name.constData(), parseOptions, pugi::encoding_auto), error);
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
