// Files of our MFC layer (Windows only).
//   CFile        a file handle: open modes and sharing, raw reads and
//                writes, seeking, length
//   CStdioFile   CFile with line reading and writing (ReadString,
//                WriteString); text mode turns "\r\n" into "\n" on reading
//                and "\n" into "\r\n" on writing
//   CFileFind    walks the entries that match a pattern
//   CWaitCursor  shows the wait cursor for its lifetime
// Failures are results (FALSE, 0), never exceptions. Paths are 8-bit texts
// in the ANSI code page.
#pragma once

#include "mfc/cstring.h"
#include "mfc/except.h"
#include "mfc/winsys.h"

#include <string>

class CFile {
public:
    // Open flags: one access mode, one sharing mode, any of the rest.
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,  // same as shareExclusive
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,   // accepted; handles are never inherited
        modeCreate = 0x1000,      // create, or empty an existing file ...
        modeNoTruncate = 0x2000,  // ... unless this is given too: then open it as it is
        typeText = 0x4000,        // CStdioFile only
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr ULONGLONG kSeekFailed = ~0ULL;

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes any file this object had open first. FALSE for flags that name
    // no access mode or sharing mode, or when the system refuses the file.
    virtual BOOL Open(const char* fileName, UINT openFlags);
    virtual void Close();
    // Close that reports nothing (also safe on a closed file).
    void Abort() { Close(); }

    // Bytes read (0 at the end of the file, on a closed file or on failure).
    virtual UINT Read(void* buffer, UINT count);
    // TRUE when every byte was written.
    virtual BOOL Write(const void* buffer, UINT count);
    // The new position from the start; kSeekFailed on failure (a position
    // before the start, a bad origin, a closed file), the position unchanged.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    ULONGLONG GetLength() const;
    // Cuts or extends the file; the position is then the new length.
    virtual BOOL SetLength(ULONGLONG newLength);
    virtual BOOL Flush();

    // The full path given to Open, and its last part.
    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    operator HANDLE() const { return m_hFile; }

    static BOOL Remove(const char* fileName) { return DeleteFileA(fileName); }
    static BOOL Rename(const char* oldName, const char* newName) { return MoveFileA(oldName, newName); }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

protected:
    UINT m_openFlags = 0;

private:
    CString m_path;
};

class CStdioFile : public CFile {
public:
    CStdioFile() = default;

    // Text mode unless openFlags has typeBinary.
    BOOL Open(const char* fileName, UINT openFlags) override;
    void Close() override;

    // The next line without its line end ("\n", or "\r\n" in text mode).
    // FALSE at the end of the file when nothing was left to read.
    BOOL ReadString(CString& line);
    // At most maxCount - 1 bytes of the next line, its "\n" kept, then a
    // terminating zero; a longer line comes in pieces. Null at the end of
    // the file (and for a maxCount below 2), with buffer untouched.
    char* ReadString(char* buffer, UINT maxCount);
    BOOL WriteString(const char* text);

    // Raw bytes, no line end translation; they see the same position as
    // the line reading.
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    BOOL SetLength(ULONGLONG newLength) override;
    BOOL Flush() override;

private:
    bool IsText() const { return (m_openFlags & typeBinary) == 0; }
    // The next byte (-1 at the end), taken or only looked at.
    int TakeByte();
    int PeekByte();
    bool Fill();
    // Gives back the bytes read ahead, so the file's position is the
    // caller's position again.
    bool DropReadAhead();

    std::string m_readAhead;
    size_t m_readPos = 0;
};

class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search (null: "*.*" in the current folder). TRUE when
    // something matches; FindNextFile then moves to the first entry.
    BOOL FindFile(const char* pattern = nullptr, DWORD unused = 0);
    // Moves to the next entry; TRUE when there is another one after it:
    //     BOOL more = finder.FindFile(pattern);
    //     while (more) { more = finder.FindNextFile(); ...use finder... }
    BOOL FindNextFile();
    void Close();

    // The current entry (empty or FALSE before the first FindNextFile).
    CString GetFileName() const;
    // The pattern's folder, as a full path, followed by the entry's name.
    CString GetFilePath() const;
    // The name without its extension.
    CString GetFileTitle() const;
    // The pattern's folder as a full path, ending in a backslash.
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    // "." or "..".
    BOOL IsDots() const;
    BOOL MatchesMask(DWORD mask) const;

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_current;
    WIN32_FIND_DATAA m_next;
    bool m_hasCurrent = false;
    bool m_hasNext = false;
    CString m_root;
};

// The wait cursor from construction to destruction; the cursor shown before
// comes back then. Objects nest. Restore shows the wait cursor again after
// something (a dialog) changed it. IsWaiting tells this thread's cursor
// handling (WM_SETCURSOR) that a wait cursor is up.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore();
    static bool IsWaiting();

private:
    HCURSOR m_previous;
};
