/*
 * Builds the macro plist as one string: a ROOT dict whose submenu holds 100 topics of 100 macros
 * each, numbered a*100+b from 0 to 9999.
 */
#include "GeneratedMacros.h"

std::string GeneratedMacros::text(bool blankKeys, int changedEvery)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>name"
        "</key>\n\t<string>ROOT</string>\n\t<key>submenu</key>\n\t<array>\n";
    // With blankKeys each macro gets an empty key string pair; otherwise nothing is inserted.
    const std::string key = blankKeys ? "\t\t\t\t\t<key>key</key>\n\t\t\t\t\t<string></string>\n" : "";
    for (int a = 0; a < 100; ++a) {
        text += "\t\t<dict>\n\t\t\t<key>name</key>\n\t\t\t<string>Topic " + std::to_string(a) +
                "</string>\n\t\t\t<key>submenu</key>\n\t\t\t<array>\n";
        for (int b = 0; b < 100; ++b) {
            const std::string n = std::to_string(a * 100 + b);
            // Example: changedEvery 10 marks macros 0, 10, 20 and so on, 1,000 in all, whose
            // content gets an extra \newline line; 0 or less marks none.
            const bool changed = changedEvery > 0 && (a * 100 + b) % changedEvery == 0;
            text += "\t\t\t\t<dict>\n\t\t\t\t\t<key>content</key>\n\t\t\t\t\t<string>\\begin{environment" +
                    n + "}\n\t#SEL#\n" + (changed ? "\\newline\n" : "") + "\\end{environment" + n +
                    "}\n% inserts the environment with its label \\label{env:" + n + "}</string>\n" + key +
                    "\t\t\t\t\t<key>name</key>\n\t\t\t\t\t<string>Environment " + n +
                    "</string>\n\t\t\t\t</dict>\n";
        }
        text += "\t\t\t</array>\n\t\t</dict>\n";
    }
    return text + "\t</array>\n</dict>\n</plist>\n";
}
