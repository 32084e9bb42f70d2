#pragma once
// What the control scales need of an EPS file: whether it is one, its first
// bounding box and its title. The interpreter host's EPS scanner reads them;
// it lives above the page marks, so start-up makes it known through
// set_eps_facts_reader. Until then no control scale can be read: the lists of
// control scales are empty and pages go without one.
//
// The reader is set and cleared on the user-interface thread while no job is
// rendered; it is then used by the user-interface thread (the lists) and the
// processor's thread (the pages), so it must answer from either.

#include <string>

struct EpsFacts {
    // The file announces itself as EPS and has a bounding box.
    bool is_eps = false;
    // The first BoundingBox comment; 0 for values the file does not give.
    double llx = 0;
    double lly = 0;
    double urx = 0;
    double ury = 0;
    // The Title comment as narrow text, its string escapes undone.
    std::string title;
};

class IEpsFactsReader {
public:
    // Reads the facts of the file at the host path. A file that cannot be
    // opened or read raises an osl_ exception.
    virtual EpsFacts read_eps_facts(const std::wstring& path) = 0;

protected:
    ~IEpsFactsReader() = default;
};

// Null clears it.
void set_eps_facts_reader(IEpsFactsReader* reader);
// The reader, or null while none is set.
IEpsFactsReader* get_eps_facts_reader();
