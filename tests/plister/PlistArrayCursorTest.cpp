// Lookups by index through the cursor against a plain walk from the array's start, while elements are
// inserted and removed before, at and after the remembered places, and whole arrays go and come.
#include "PlistArrayCursor.h"
#include "PlistTree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{

// A plist-shaped tree: one array of strings (with layout whitespace between them) and, among them,
// dicts holding arrays of their own.
class CursorScene
{
public:
    CursorScene()
    {
        outer = doc.append_child("array");
        for (int i = 0; i < 40; ++i)
            addString(outer, PlistTree::count(outer));
        for (int i = 0; i < 3; ++i)
            addInner(std::size_t(5 + 10 * i));
    }

    void addString(pugi::xml_node array, std::size_t index)
    {
        const pugi::xml_node before = PlistTree::at(array, index);
        pugi::xml_node node =
            before ? array.insert_child_before("string", before) : array.append_child("string");
        node.text().set(std::to_string(serial++).c_str());
        array.insert_child_after(pugi::node_pcdata, node).set_value("\n\t");
        cursor.inserted(array, index);
    }

    void addInner(std::size_t index)
    {
        const pugi::xml_node before = PlistTree::at(outer, index);
        pugi::xml_node dict = before ? outer.insert_child_before("dict", before) : outer.append_child("dict");
        dict.append_child("key").text().set("submenu");
        pugi::xml_node inner = dict.append_child("array");
        for (int i = 0; i < 12; ++i)
            addString(inner, std::size_t(i));
        cursor.inserted(outer, index);
    }

    void remove(pugi::xml_node array, std::size_t index)
    {
        const pugi::xml_node element = PlistTree::at(array, index);
        cursor.removing(array, element, index);
        array.remove_child(element);
    }

    // The arrays lookups go to: the outer one and those of the dicts in it.
    std::vector<pugi::xml_node> arrays() const
    {
        std::vector<pugi::xml_node> found{outer};
        for (pugi::xml_node item = PlistTree::firstElement(outer); item;
             item = PlistTree::nextElement(item)) {
            if (std::string(item.name()) == "dict")
                found.push_back(item.child("array"));
        }
        return found;
    }

    pugi::xml_document doc;
    pugi::xml_node outer;
    PlistArrayCursor cursor;
    int serial = 0;
};

TEST(PlistArrayCursor, FindsWhatAWalkFromTheStartFindsThroughInsertsAndRemovals)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CursorScene scene;
        std::mt19937 random(seed);
        for (int step = 0; step < 600; ++step) {
            const std::vector<pugi::xml_node> arrays = scene.arrays();
            const pugi::xml_node array = arrays[random() % arrays.size()];
            const std::size_t size = PlistTree::count(array);
            const std::size_t index = random() % (size + 2); // now and then past the end
            switch (random() % 6) {
            case 0:
                scene.addString(array, std::min(index, size));
                break;
            case 1:
                if (size > 1 && index < size)
                    scene.remove(array, index);
                break;
            case 2: // a dict with its array goes, another comes, perhaps where the old one lay in memory
                if (arrays.size() > 1) {
                    const pugi::xml_node dict = arrays[1 + random() % (arrays.size() - 1)].parent();
                    std::size_t at = 0;
                    for (pugi::xml_node item = PlistTree::firstElement(scene.outer); item != dict;
                         item = PlistTree::nextElement(item))
                        ++at;
                    scene.remove(scene.outer, at);
                    scene.addInner(random() % (PlistTree::count(scene.outer) + 1));
                }
                break;
            default: {
                const pugi::xml_node expected = PlistTree::at(array, index);
                ASSERT_EQ(scene.cursor.at(array, index), expected)
                    << "step " << step << ", index " << index << " of " << size;
            }
            }
        }
    }
}

} // namespace
