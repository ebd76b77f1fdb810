#pragma once

#include <string>
#include <vector>

// The plister command vocabulary: one elementary change of a property-list file per run.
//   remove FILE PATH                      (delete is the same)
//   set string VALUE FILE PATH            the string at PATH becomes VALUE; a missing dict key is added
//   insert KEY TYPE [VALUE] FILE PATH     TYPE string (with VALUE), dict or array; into the array or dict
//                                         at PATH; in an array KEY is an index, empty for the end
//   insert KEY copy SRCFILE SRCPATH DSTFILE DSTPATH
//                                         a deep copy of SRCPATH into the array or dict at DSTPATH
// A file is written only when the whole command succeeded.
class PlisterCommand
{
public:
    struct Result {
        bool ok = false;
        std::string error; // one readable line when !ok
        explicit operator bool() const { return ok; }
    };

    // Runs the command given by args (the verb first, without the program name).
    static Result run(const std::vector<std::string>& args);
};
