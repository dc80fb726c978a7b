/*
 * Wraps Win32 file handles, buffered line reading, directory searches and the wait cursor. CFile
 * works straight on the handle and reports failure by return value. CStdioFile reads lines through
 * a read-ahead buffer, so the system's file pointer may stand beyond the position its caller sees;
 * whatever writes, seeks, resizes or flushes first gives the unread bytes back through
 * DropReadAhead. CFileFind stays one entry ahead of its caller, so that it can tell whether
 * another follows. CWaitCursor counts its live objects per thread and puts the earlier cursor back
 * when it ends.
 */
#include "mfc/file.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr DWORD kChunk = 4096;

// The byte after the last path separator. GBK trail bytes include '\\', so
// the text is walked character by character in the ANSI code page.
const char* AfterLastSeparator(const char* path)
{
    const char* after = path;
    for (const char* p = path; *p; ++p) {
        // Testing p[1] keeps a lead byte at the very end from carrying the walk past the
        // terminator.
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
            ++p;
        } else if (*p == '\\' || *p == '/') {
            after = p + 1;
        }
    }
    return after;
}

CString FullPath(const char* path)
{
    // When the buffer is too small the call returns the size it needs, not 0, so both ends are
    // checked; on either failure the path is kept as given.
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? CString(full) : CString(path);
}

thread_local int t_waitCursors = 0;

}  // namespace

// --- CFile ---

CFile::~CFile()
{
    CFile::Close();
}

// Any file already open is closed first, so a failed Open leaves the object closed and not on its
// old file.
BOOL CFile::Open(const char* fileName, UINT openFlags)
{
    Close();
    if (!fileName || !*fileName) {
        return FALSE;
    }
    DWORD access;
    switch (openFlags & 0x3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        return FALSE;
    }
    DWORD share;
    // Both shareCompat and shareExclusive allow no other opening of the file.
    switch (openFlags & 0x70) {
    case shareCompat:
    case shareExclusive:
        share = 0;
        break;
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        return FALSE;
    }
    DWORD creation = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate: it keeps the contents of an existing
    // file, where modeCreate alone empties it.
    if (openFlags & modeCreate) {
        creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    }
    HANDLE file = CreateFileA(fileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    m_hFile = file;
    m_openFlags = openFlags;
    // Made absolute now, since a relative name would mean another file once the current directory
    // changes.
    m_path = FullPath(fileName);
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    m_openFlags = 0;
    m_path.Empty();
}

// A result of 0 stands for the end of the file and for a failure alike.
UINT CFile::Read(void* buffer, UINT count)
{
    DWORD done = 0;
    if (!IsOpen() || !buffer || count == 0 || !ReadFile(m_hFile, buffer, count, &done, nullptr)) {
        return 0;
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen() || (!buffer && count)) {
        return FALSE;
    }
    const char* p = static_cast<const char*>(buffer);
    // One WriteFile may take only part of the data, so the rest is offered again; a call that
    // takes nothing counts as failure, or the loop could run forever. What was written before a
    // failure stays in the file.
    while (count > 0) {
        DWORD done = 0;
        if (!WriteFile(m_hFile, p, count, &done, nullptr) || done == 0) {
            return FALSE;
        }
        p += done;
        count -= done;
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Indexed by from, so the order must stay that of begin, current and end.
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (!IsOpen() || from > end) {
        return kSeekFailed;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(m_hFile, distance, &position, methods[from])) {
        return kSeekFailed;
    }
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER position;
    if (!IsOpen() || !SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) {
        return kSeekFailed;
    }
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!IsOpen() || !GetFileSizeEx(m_hFile, &size)) {
        return 0;
    }
    return static_cast<ULONGLONG>(size.QuadPart);
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
    // A length above LLONG_MAX would turn negative in the cast. Seek also fails on a closed file,
    // which covers that case; on success the file pointer is left at the new end.
    if (newLength > static_cast<ULONGLONG>(LLONG_MAX) || Seek(static_cast<LONGLONG>(newLength), begin) == kSeekFailed) {
        return FALSE;
    }
    return SetEndOfFile(m_hFile);
}

BOOL CFile::Flush()
{
    return IsOpen() && FlushFileBuffers(m_hFile);
}

CString CFile::GetFileName() const
{
    return CString(AfterLastSeparator(m_path));
}

// --- CStdioFile ---

BOOL CStdioFile::Open(const char* fileName, UINT openFlags)
{
    m_readAhead.clear();
    m_readPos = 0;
    return CFile::Open(fileName, openFlags);
}

void CStdioFile::Close()
{
    m_readAhead.clear();
    m_readPos = 0;
    CFile::Close();
}

bool CStdioFile::Fill()
{
    // Refills only when each buffered byte has been taken, so unread bytes are never overwritten.
    // At the end of the file the buffer is left empty and the result is false.
    if (m_readPos < m_readAhead.size()) {
        return true;
    }
    m_readAhead.resize(kChunk);
    UINT n = CFile::Read(m_readAhead.data(), kChunk);
    m_readAhead.resize(n);
    m_readPos = 0;
    return n > 0;
}

int CStdioFile::TakeByte()
{
    if (!Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(m_readAhead[m_readPos++]);
}

int CStdioFile::PeekByte()
{
    if (!Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(m_readAhead[m_readPos]);
}

// Moves the file pointer back to where the caller believes it is. With 4096 bytes read ahead and
// 100 taken, 3996 are unread and the pointer goes from 4096 back to 100.
bool CStdioFile::DropReadAhead()
{
    size_t unread = m_readAhead.size() - m_readPos;
    m_readAhead.clear();
    m_readPos = 0;
    return unread == 0 || CFile::Seek(-static_cast<LONGLONG>(unread), current) != kSeekFailed;
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string text;
    // Tells an empty line from the end of the file: "a\r\n\r\nb" in text mode gives "a", "" and
    // "b", and only then FALSE.
    bool any = false;
    for (int c = TakeByte(); c >= 0; c = TakeByte()) {
        any = true;
        if (c == '\n') {
            break;
        }
        // Peeking may refill the buffer, which does no harm as the '\r' is already taken; a pair
        // split between two chunks is still recognised. A '\r' without '\n' stays in the line.
        if (c == '\r' && IsText() && PeekByte() == '\n') {
            TakeByte();
            break;
        }
        text += static_cast<char>(c);
    }
    line = CString(text);
    return any;
}

// Unlike the CString form, this keeps the '\n' in the result. A long line comes in pieces:
// "abcdef\n" with maxCount 4 gives "abc", "def" and "\n".
char* CStdioFile::ReadString(char* buffer, UINT maxCount)
{
    if (!buffer || maxCount < 2) {
        return nullptr;
    }
    UINT n = 0;
    bool any = false;
    while (n + 1 < maxCount) {
        int c = TakeByte();
        if (c < 0) {
            break;
        }
        any = true;
        if (c == '\r' && IsText() && PeekByte() == '\n') {
            continue;  // the "\n" comes next and ends the line
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (!any) {
        return nullptr;
    }
    buffer[n] = '\0';
    return buffer;
}

BOOL CStdioFile::WriteString(const char* text)
{
    if (!text) {
        return FALSE;
    }
    if (!IsText()) {
        return Write(text, static_cast<UINT>(strlen(text)));
    }
    std::string out;
    // The reverse of what ReadString does in text mode: "a\nb" goes out as the 4 bytes "a\r\nb".
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            out += '\r';
        }
        out += *p;
    }
    return Write(out.data(), static_cast<UINT>(out.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    if (!buffer) {
        return 0;
    }
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    // Bytes read ahead come first, the remainder straight from the file: with 10 unread and count
    // 25, at most 15 are read from the handle. Line ends are not translated here.
    if (m_readPos < m_readAhead.size()) {
        size_t take = std::min<size_t>(count, m_readAhead.size() - m_readPos);
        memcpy(out, m_readAhead.data() + m_readPos, take);
        m_readPos += take;
        done = static_cast<UINT>(take);
    }
    if (done < count) {
        done += CFile::Read(out + done, count - done);
    }
    return done;
}

BOOL CStdioFile::Write(const void* buffer, UINT count)
{
    return DropReadAhead() && CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // Must come first, since an offset from current is counted from the system's file pointer.
    if (!DropReadAhead()) {
        return kSeekFailed;
    }
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    ULONGLONG position = CFile::GetPosition();
    if (position == kSeekFailed) {
        return position;
    }
    // Subtracts the unread bytes, giving the caller's position without dropping the buffer.
    return position - (m_readAhead.size() - m_readPos);
}

BOOL CStdioFile::SetLength(ULONGLONG newLength)
{
    return DropReadAhead() && CFile::SetLength(newLength);
}

BOOL CStdioFile::Flush()
{
    return DropReadAhead() && CFile::Flush();
}

// --- CFileFind ---

CFileFind::CFileFind()
{
    memset(&m_current, 0, sizeof(m_current));
    memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_find != INVALID_HANDLE_VALUE) {
        FindClose(m_find);
        m_find = INVALID_HANDLE_VALUE;
    }
    m_hasCurrent = false;
    m_hasNext = false;
    m_root.Empty();
}

BOOL CFileFind::FindFile(const char* pattern, DWORD unused)
{
    Close();
    const char* wanted = pattern && *pattern ? pattern : "*.*";
    HANDLE find = FindFirstFileA(wanted, &m_next);
    if (find == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    m_find = find;
    // The first match waits in m_next; the getters have nothing to report until FindNextFile has
    // been called once.
    m_hasNext = true;
    CString full = FullPath(wanted);
    // The search data holds bare names, so the folder is kept with its separator for GetFilePath:
    // "C:\data\*.txt" leaves "C:\data\".
    m_root = CString(full.GetString(), static_cast<int>(AfterLastSeparator(full) - full.GetString()));
    return TRUE;
}

// Returns whether another entry follows, not whether this one is valid. With two matches the calls
// give TRUE, then FALSE with the second entry current, so a loop must handle the entry before it
// tests the result.
BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext) {
        return FALSE;
    }
    m_current = m_next;
    m_hasCurrent = true;
    m_hasNext = ::FindNextFileA(m_find, &m_next) != FALSE;
    return m_hasNext;
}

CString CFileFind::GetFileName() const
{
    return m_hasCurrent ? CString(m_current.cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_hasCurrent ? m_root + m_current.cFileName : CString();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const
{
    if (!m_hasCurrent) {
        return 0;
    }
    // Widened before the shift, which would otherwise lose the high half: high 1 and low 5 give
    // 4294967301.
    return (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow;
}

BOOL CFileFind::IsDots() const
{
    if (!IsDirectory()) {
        return FALSE;
    }
    const char* name = m_current.cFileName;
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    // One shared bit is enough; the entry need not have all of mask.
    return m_hasCurrent && (m_current.dwFileAttributes & mask) != 0;
}

// --- CWaitCursor ---

CWaitCursor::CWaitCursor()
{
    ++t_waitCursors;
    // In a nested object the previous cursor is the wait cursor itself, so the original returns
    // only when the outermost one ends.
    m_previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor()
{
    --t_waitCursors;
    // No cursor before: the arrow, rather than none at all.
    SetCursor(m_previous ? m_previous : LoadCursor(nullptr, IDC_ARROW));
}

void CWaitCursor::Restore()
{
    // Shows the wait cursor again after other code has changed it; the count and m_previous stay
    // as they are.
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

bool CWaitCursor::IsWaiting()
{
    return t_waitCursors > 0;
}
