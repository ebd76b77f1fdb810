/*
 * Checks either a whole macro plist file or a single item fragment in layers, stopping at the
 * first fault. A file is first decoded to UTF-8 by PlistTextDecoder, while a fragment must already
 * be valid UTF-8. checkText then applies the markup scanner, parses the text with pugixml and
 * checks the element tree. Each fault carries an offset into the checked text; resultOf maps it
 * back to the file's own bytes through the decoder, and Result::message appends that offset.
 */
#include "model/MacroPlistCheck.h"

#include "model/PlistCharacters.h"
#include "model/PlistCheckFault.h"
#include "model/PlistMarkupScanner.h"
#include "model/PlistTextDecoder.h"
#include "model/PlistTreeCheck.h"

#include <pugixml.hpp>

#include <cstring>

namespace
{

using Fault = PlistCheckFault;
using Mode = PlistMarkupScanner::Mode;
using Tree = PlistTreeCheck;

// The markup rules first, then the tree rules on pugixml's reading of the text, which they let through.
Fault checkText(std::string_view text, Mode mode)
{
    // The scanner sees the text exactly as written, before pugixml has turned it into a tree, so
    // its rules are checked first.
    Fault problem = PlistMarkupScanner(text, mode).run();
    if (problem.found())
        return problem;

    pugi::xml_document doc;
    // parse_full keeps the declaration, DOCTYPE, comments and processing instructions as nodes.
    // parse_ws_pcdata keeps whitespace-only text, so the tree check sees every node that is in the
    // text.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        text.data(), text.size(), pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
        return Fault::at(parsed.description(), parsed.offset);
    const pugi::xml_node top = doc.document_element();

    // A fragment has no <plist> wrapper; its top element must itself be the item's <dict>.
    if (mode == Mode::Fragment) {
        if (std::strcmp(top.name(), "dict") != 0)
            return Fault::at("its element is " + Tree::tag(top) + ", not <dict>", Tree::offsetOf(top));
        return Tree::checkTree(top);
    }
    if (std::strcmp(top.name(), "plist") != 0)
        return Fault::at("the top element " + Tree::tag(top) + ", not <plist>", Tree::offsetOf(top));
    // "version" is the only attribute <plist> may carry; the first other one found is reported at
    // the <plist> element.
    for (pugi::xml_attribute attribute : top.attributes()) {
        if (std::strcmp(attribute.name(), "version") != 0)
            return Fault::at("the attribute " + PlistCharacters::excerpt(attribute.name()) + " on <plist>",
                             Tree::offsetOf(top));
    }
    pugi::xml_node rootDict;
    problem = Tree::onlyElement(top, rootDict);
    if (problem.found())
        return problem;
    if (std::strcmp(rootDict.name(), "dict") != 0)
        return Fault::at("<plist> holding " + Tree::tag(rootDict) + ", not <dict>", Tree::offsetOf(rootDict));
    problem = Tree::checkTree(rootDict);
    if (problem.found())
        return problem;
    // Where Branwick's reader finds the items: the first array of the root dict.
    if (!rootDict.child("array"))
        return Fault::at("a top <dict> without an <array> of items", Tree::offsetOf(rootDict));
    return {};
}

// The result of problem; its offset is one in the decoded text when decoded is given, else in the bytes.
MacroPlistCheck::Result resultOf(const Fault& problem, const PlistTextDecoder* decoded)
{
    MacroPlistCheck::Result result;
    if (!problem.found())
        return result;
    result.ok = false;
    result.reason = problem.reason;
    // Offsets from checkText point into the decoded UTF-8 text. sourceOffset maps them back, so a
    // fault in a UTF-16 file is reported at its byte in the file.
    result.offset = decoded ? decoded->sourceOffset(problem.offset) : problem.offset;
    return result;
}

} // namespace

std::string MacroPlistCheck::Result::message() const
{
    // For example, reason "x" with offset 12 gives "x at byte 12", while offset -1 gives "x"
    // alone.
    return offset < 0 ? reason : reason + " at byte " + std::to_string(offset);
}

MacroPlistCheck::Result MacroPlistCheck::checkFile(std::string_view bytes)
{
    PlistTextDecoder decoded;
    const Fault problem = decoded.decode(bytes);
    // A decoding fault already lies in the original bytes, so no mapping is applied.
    if (problem.found())
        return resultOf(problem, nullptr);
    return resultOf(checkText(decoded.text(), Mode::File), &decoded);
}

MacroPlistCheck::Result MacroPlistCheck::checkFragment(std::string_view utf8)
{
    // A fragment has no decoder, so both stages report offsets in the given bytes directly.
    Fault problem = PlistCharacters::checkUtf8(utf8, 0);
    if (!problem.found())
        problem = checkText(utf8, Mode::Fragment);
    return resultOf(problem, nullptr);
}
