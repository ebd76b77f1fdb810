#pragma once

#include "support/TestSandbox.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

// One macro file a table test reads: one of TeXShop's own files, which lie only beside our checkouts,
// or one of the project's samples, which every clone has.
struct MacroFileCase {
    enum class Origin { TeXShop, Sample };

    Origin origin;
    const char* name; // a TeXShop file name, or a path below samples/

    // One of TeXShop's files, e.g. "Macros_Latex.plist".
    static MacroFileCase texshop(const char* name) { return {Origin::TeXShop, name}; }
    // One of the project's samples, e.g. "installed/Macros_LaTeX.plist".
    static MacroFileCase sample(const char* name) { return {Origin::Sample, name}; }
    // files followed by every sample file of the project.
    static std::vector<MacroFileCase> withAllSamples(std::vector<MacroFileCase> files);

    // Where the file is.
    QString path() const;
    // The case as a test name: origin and name, every character a test name cannot hold made '_'.
    std::string label() const;
};

// Names a case in gtest's messages.
void PrintTo(const MacroFileCase& file, std::ostream* os);

// Skips the running test when file is one of TeXShop's and they are not beside the clone.
#define SKIP_WITHOUT_MACRO_FILE(file)                                                                        \
    do {                                                                                                     \
        if ((file).origin == MacroFileCase::Origin::TeXShop)                                                 \
            SKIP_WITHOUT_TEXSHOP_FILES();                                                                    \
    } while (false)
