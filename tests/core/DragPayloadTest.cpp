/*
 * Tests DragPayload::fragmentOf, which reads a dropped text as three header lines, each ended by a
 * carriage return. The first line must be "XMLplist" in any case, then come a name and a number.
 * fragmentOf returns everything after the third carriage return, or nullopt if the header does not
 * fit. A second test checks that it gets back exactly the fragment MacroWriter puts in a payload.
 */
#include "browser/DragPayload.h"
#include "model/MacroItem.h"
#include "model/MacroWriter.h"

#include <gtest/gtest.h>

TEST(DragPayload, TakesTheFragmentAfterThreeHeaderLines)
{
    struct Case {
        const char* label;
        QString text;
        std::optional<QString> fragment;
    };
    // Carriage returns after the third one stay in the fragment. "XMLplist\rBold\r0<dict/>" has
    // only two, so no fragment is found; "\n" never counts as a line end.
    const Case cases[] = {
        {"payload", QStringLiteral("XMLplist\rBold\r0\r<dict/>"), QStringLiteral("<dict/>")},
        {"marker in lower case", QStringLiteral("xmlplist\rBold\r1\r<dict/>\n"), QStringLiteral("<dict/>\n")},
        {"empty name line", QStringLiteral("XMLplist\r\r0\r<dict/>"), QStringLiteral("<dict/>")},
        {"fragment holding carriage returns", QStringLiteral("XMLplist\rN\r0\ra\rb\r"),
         QStringLiteral("a\rb\r")},
        {"wrong first line", QStringLiteral("XMLplists\rBold\r0\r<dict/>"), std::nullopt},
        {"blank before marker", QStringLiteral(" XMLplist\rBold\r0\r<dict/>"), std::nullopt},
        {"no carriage return", QStringLiteral("XMLplist\nBold\n0\n<dict/>"), std::nullopt},
        {"only two carriage returns", QStringLiteral("XMLplist\rBold\r0<dict/>"), std::nullopt},
        {"only one carriage return", QStringLiteral("XMLplist\rBold"), std::nullopt},
        {"empty text", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DragPayload::fragmentOf(c.text), c.fragment);
    }
}

// The name holds a carriage return, yet the fragment that comes back must equal the writer's. The
// payload therefore must not let that carriage return end a header line early.
TEST(DragPayload, ReceivesWhatTheWriterSends)
{
    MacroItem item;
    item.name = QStringLiteral("Line\rbreak & more");
    item.content = QStringLiteral("a\rb");
    item.shortcut = QStringLiteral("X");
    EXPECT_EQ(DragPayload::fragmentOf(MacroWriter::payloadOf(item)), MacroWriter::fragment(item));
}
