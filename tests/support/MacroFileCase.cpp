/*
 * Names the macro files that table tests run over, either TeXShop's own files or the project's
 * samples, and turns each into a path, a test name and a printed form.
 */
#include "support/MacroFileCase.h"

#include <cctype>

std::vector<MacroFileCase> MacroFileCase::withAllSamples(std::vector<MacroFileCase> files)
{
    for (const char* name :
         {"installed/Macros_LaTeX.plist", "installed/Macros_ConTeXt.plist", "bundle/Macros_latex.plist",
          "bundle/Macros_ConTeXt.plist", "new/Macros_New.plist"})
        files.push_back(sample(name));
    return files;
}

QString MacroFileCase::path() const
{
    const QString file = QString::fromUtf8(name);
    // The origin decides which TestSandbox location the name is resolved against.
    return origin == Origin::TeXShop ? TestSandbox::fixture(file) : TestSandbox::sample(file);
}

std::string MacroFileCase::label() const
{
    std::string text = std::string(origin == Origin::TeXShop ? "TeXShop_" : "Sample_") + name;
    // Example: the sample "installed/Macros_LaTeX.plist" becomes
    // "Sample_installed_Macros_LaTeX_plist".
    for (char& ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return text;
}

void PrintTo(const MacroFileCase& file, std::ostream* os)
{
    *os << (file.origin == MacroFileCase::Origin::TeXShop ? "TeXShop's " : "sample ") << file.name;
}
