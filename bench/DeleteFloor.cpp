// The least any tool can do for Branwick's Delete of many rows: one process that parses the file with
// pugixml, removes the items at the given paths in order and writes the file once, crash-safely (temporary
// file flushed, renamed over the old one, folder flushed). No checks, no layout: the floor that
// "plister batch" is measured against.
//   delete_floor FILE PATH...      PATH as plister takes it: /submenu/3/submenu/0
//   delete_floor --to-front FILE PATH...   moves the items to the front of their arrays instead, in the
//                                          given order: the floor of a rearrangement
//   delete_floor --checked ...             runs Branwick's macro plist check on the text before writing it,
//                                          as every write of a macro file must: the floor of a checked write
#include "model/MacroPlistCheck.h"

#include <pugixml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{

pugi::xml_node nextElement(pugi::xml_node node)
{
    do
        node = node.next_sibling();
    while (node && node.type() != pugi::node_element);
    return node;
}

pugi::xml_node firstElement(pugi::xml_node node)
{
    pugi::xml_node child = node.first_child();
    return child.type() == pugi::node_element ? child : nextElement(child);
}

// The element at path and, when its last step is a dict key, its <key>; null when missing.
pugi::xml_node resolve(pugi::xml_node top, const std::string& path, pugi::xml_node& key)
{
    pugi::xml_node node = top;
    std::stringstream steps(path.substr(1));
    std::string step;
    while (node && std::getline(steps, step, '/')) {
        key = pugi::xml_node();
        if (std::strcmp(node.name(), "dict") == 0) {
            for (pugi::xml_node k = firstElement(node); k; k = nextElement(nextElement(k))) {
                if (step == k.child_value()) {
                    key = k;
                    break;
                }
            }
            node = key ? nextElement(key) : pugi::xml_node();
        } else {
            node = firstElement(node);
            for (long i = std::atol(step.c_str()); node && i > 0; --i)
                node = nextElement(node);
        }
    }
    return node;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

int main(int argc, char** argv)
{
    bool toFront = false;
    bool checked = false;
    for (; argc > 1 && std::strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
        toFront = toFront || std::strcmp(argv[1], "--to-front") == 0;
        checked = checked || std::strcmp(argv[1], "--checked") == 0;
    }
    if (argc < 2)
        return 2;
    const std::string file = argv[1];
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype))
        return 1;
    const pugi::xml_node top = firstElement(doc.document_element());
    std::vector<pugi::xml_node> moved;
    for (int i = 2; i < argc; ++i) {
        pugi::xml_node key;
        const pugi::xml_node item = resolve(top, argv[i], key);
        if (!item)
            return 1;
        if (toFront) {
            moved.push_back(item);
            continue;
        }
        if (key)
            key.parent().remove_child(key);
        item.parent().remove_child(item);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        it->parent().prepend_move(*it);
    StringWriter out;
    doc.save(out, "\t");
    if (checked && !MacroPlistCheck::checkFile(out.text))
        return 1;

    std::string temp = file + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return 1;
    const bool written =
        write(fd, out.text.data(), out.text.size()) == static_cast<ssize_t>(out.text.size()) &&
        fsync(fd) == 0;
    close(fd);
    if (!written || rename(temp.c_str(), file.c_str()) != 0)
        return 1;
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}
