// Folders for the files tests write: under the system's temporary folder,
// never in the source or build tree, one root per run of a test program,
// removed with everything in it when the program ends.
#pragma once

#include <string>

// A fresh empty folder named name inside this run's root (emptied when it
// was used before in the run); its path ends with a separator. Fails the
// calling test (and returns an empty string) when it cannot be made.
std::string ScratchFolder(const char* name);

// One run's root folder: made by the constructor, removed with its contents
// by the destructor. ScratchFolder keeps one for the whole program.
class CScratchRoot {
public:
    CScratchRoot();
    ~CScratchRoot();
    CScratchRoot(const CScratchRoot&) = delete;
    CScratchRoot& operator=(const CScratchRoot&) = delete;

    // Empty when the root could not be made.
    const std::string& Path() const { return m_path; }
    // A fresh empty folder inside the root, as ScratchFolder.
    std::string Folder(const char* name) const;

private:
    std::string m_path;  // ends with a separator
};
