// The file classes on real files in a temporary folder: open modes and
// sharing, positions, line reading and writing, folder walks with GBK names,
// and the wait cursor.
#include "mfc/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A GBK character whose trail byte is '\\' (0x87 0x5C).
const char kTrailBackslash[] = "嘰";

// Gives each test a temporary folder of its own and removes it with its contents afterwards. Files
// are made and read back through CFile itself, so the helpers depend on the class under test.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        // The process id separates test programs running at once, the tick count the runs of one
        // process. If the name exists all the same, CreateDirectoryA fails and the assertion
        // reports it.
        m_dir = std::string(temp) + "yat_file_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr));
    }
    void TearDown() override
    {
        namespace fs = std::filesystem;
        // The names were made with the ANSI functions, so they are converted by the same code page
        // before the wide file system calls use them.
        fs::path dir(ToWide(m_dir));
        std::error_code error;
        // With an error code, a folder that cannot be opened gives an empty walk instead of an
        // exception at the start.
        for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only files too
        }
        fs::remove_all(dir, error);
        EXPECT_FALSE(fs::exists(dir)) << m_dir;
    }

    std::string PathOf(const std::string& name) const { return m_dir + "\\" + name; }

    // An ASSERT here leaves only this helper and not the calling test, though the failure is still
    // recorded. The file is closed on return, so the caller can open it at once in whatever
    // sharing mode it needs.
    void MakeFile(const std::string& name, const std::string& bytes)
    {
        CFile file;
        ASSERT_TRUE(file.Open(PathOf(name).c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(file.Write(bytes.data(), static_cast<UINT>(bytes.size())));
    }
    std::string FileBytes(const std::string& name)
    {
        CFile file;
        // Denies nothing to others. If the open fails, the marker text makes the comparison in the
        // test fail with a readable reason.
        if (!file.Open(PathOf(name).c_str(), CFile::modeRead | CFile::shareDenyNone)) {
            return "<cannot open>";
        }
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        UINT n = file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        // Cut to what was really read, so a short read shows up as a wrong size and not as
        // trailing zeros.
        bytes.resize(n);
        return bytes;
    }

    static std::wstring ToWide(const std::string& ansi)
    {
        // Length -1 makes the count include the terminator: two ASCII letters give 3.
        int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
        // Keeps at least one element when the conversion fails with 0, so wcslen below still finds
        // a terminator.
        std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
        MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), n);
        // Drops the terminator that was converted along with the text; otherwise it would become
        // part of the path.
        wide.resize(wcslen(wide.c_str()));
        return wide;
    }

    std::string m_dir;
};

std::vector<std::string> ReadLines(CStdioFile& file)
{
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line)) {
        lines.push_back(line.str());
    }
    return lines;
}

}  // namespace

TEST_F(FileTest, WritesAndReadsBack)
{
    CFile out;
    ASSERT_TRUE(out.Open(PathOf("data.bin").c_str(), CFile::modeCreate | CFile::modeWrite));
    // Eight bytes: seven written out, with a zero in the middle, plus the literal's terminator.
    // Code that treated the data as text would stop after three.
    const char bytes[] = "one\0two";
    EXPECT_TRUE(out.Write(bytes, sizeof(bytes)));
    EXPECT_EQ(out.GetLength(), sizeof(bytes));
    EXPECT_EQ(out.GetFilePath(), PathOf("data.bin").c_str());
    EXPECT_EQ(out.GetFileName(), "data.bin");
    out.Close();
    EXPECT_FALSE(out.IsOpen());

    CFile in;
    ASSERT_TRUE(in.Open(PathOf("data.bin").c_str(), CFile::modeRead));
    char back[16] = {};
    EXPECT_EQ(in.Read(back, sizeof(back)), sizeof(bytes));
    EXPECT_EQ(memcmp(back, bytes, sizeof(bytes)), 0);
    // The end of the file is a read of 0 bytes, not an error.
    EXPECT_EQ(in.Read(back, sizeof(back)), 0u);  // at the end
}

// Which open creates, empties or keeps a file (an existing 10-byte file
// unless the row says it is missing).
TEST_F(FileTest, OpenModesCreateEmptyOrKeep)
{
    // The length is the size expected after the attempt. It is checked whenever the file should
    // exist, so a refused open must also leave the old 10 bytes alone.
    struct Case {
        const char* name;
        UINT flags;
        bool exists;
        BOOL opens;
        ULONGLONG length;
    };
    const Case cases[] = {
        {"create empties", CFile::modeCreate | CFile::modeWrite, true, TRUE, 0},
        {"create and no-truncate keep", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true, TRUE,
         10},
        {"create and no-truncate make a missing file", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
         false, TRUE, 0},
        {"read keeps", CFile::modeRead, true, TRUE, 10},
        {"read of a missing file fails", CFile::modeRead, false, FALSE, 0},
        {"write of a missing file fails", CFile::modeWrite, false, FALSE, 0},
        {"no such access mode", CFile::modeWrite | CFile::modeReadWrite, true, FALSE, 10},
        {"no such sharing mode", CFile::modeRead | 0x50, true, FALSE, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the row before left. The result is ignored because there may be nothing to
        // delete.
        DeleteFileA(PathOf("f").c_str());
        if (c.exists) {
            MakeFile("f", "0123456789");
        }
        {
            CFile file;
            EXPECT_EQ(file.Open(PathOf("f").c_str(), c.flags), c.opens);
            EXPECT_EQ(file.IsOpen(), c.opens != FALSE);
        }
        // Looked up only after the block above has closed the file, and without opening it, so the
        // check itself cannot create anything.
        DWORD attributes = GetFileAttributesA(PathOf("f").c_str());
        if (c.exists || c.opens) {
            ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
            EXPECT_EQ(FileBytes("f").size(), c.length);
        } else {
            EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);  // a failed open made nothing
        }
    }
}

// A second open while the first is still open: allowed exactly when both
// opens share what the other does.
TEST_F(FileTest, SharingModesDecideSecondOpens)
{
    struct Case {
        const char* name;
        UINT first;
        UINT second;
        BOOL opens;
    };
    const UINT rw = CFile::modeReadWrite;
    // Both directions count. In the last row the first open shares everything, but it holds write
    // access and the second open refuses other writers, so the second fails.
    const Case cases[] = {
        {"deny none both", rw | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, TRUE},
        {"deny none writer and writer", rw | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, TRUE},
        {"exclusive first", rw | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, FALSE},
        {"compat is exclusive", rw | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, FALSE},
        {"deny write refuses a writer", CFile::modeRead | CFile::shareDenyWrite,
         CFile::modeWrite | CFile::shareDenyNone, FALSE},
        {"deny write lets a reader in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone,
         TRUE},
        {"deny read refuses a reader", CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone,
         FALSE},
        {"second denies the first's writing", rw | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite,
         FALSE},
    };
    // One file serves all rows: both objects close at the end of each pass, so the next row starts
    // with nobody holding it.
    MakeFile("shared", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile first;
        ASSERT_TRUE(first.Open(PathOf("shared").c_str(), c.first));
        CFile second;
        EXPECT_EQ(second.Open(PathOf("shared").c_str(), c.second), c.opens);
    }
}

TEST_F(FileTest, SeekMovesWithinTheFileAndRefusesBeforeItsStart)
{
    CFile file;
    ASSERT_TRUE(file.Open(PathOf("seek").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    std::string hundred(100, 'a');
    ASSERT_TRUE(file.Write(hundred.data(), 100));
    // The results are absolute positions in the 100-byte file: 10, then 10 - 5 = 5, then 100 - 1 =
    // 99.
    EXPECT_EQ(file.Seek(10, CFile::begin), 10u);
    EXPECT_EQ(file.Seek(-5, CFile::current), 5u);
    EXPECT_EQ(file.Seek(-1, CFile::end), 99u);
    EXPECT_EQ(file.Seek(-200, CFile::begin), CFile::kSeekFailed);
    // From 99 this would be -101, before the start of the file.
    EXPECT_EQ(file.Seek(-200, CFile::current), CFile::kSeekFailed);
    // 3 is none of the origins begin, current and end.
    EXPECT_EQ(file.Seek(0, 3), CFile::kSeekFailed);
    // Three refused seeks have left the position where the last good one put it.
    EXPECT_EQ(file.GetPosition(), 99u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 100u);
}

// The download's last step: cut the file where writing stopped, so an
// older, longer text of the same name leaves nothing behind.
TEST_F(FileTest, SetLengthCutsAtTheCurrentPosition)
{
    MakeFile("notice.txt", "an older notice, longer than the new one");
    CFile file;
    // No-truncate keeps the 40 old bytes, so the write below replaces only the first 11 of them.
    ASSERT_TRUE(file.Open(PathOf("notice.txt").c_str(),
                          CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(file.Write("<notify>new", 11));
    // Without this cut the remaining 29 bytes of the old notice would follow the new text.
    EXPECT_TRUE(file.SetLength(file.GetPosition()));
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    file.Close();
    EXPECT_EQ(FileBytes("notice.txt"), "<notify>new");
    EXPECT_TRUE(CFile::Remove(PathOf("notice.txt").c_str()));
    // The second removal fails because the first one already deleted the file.
    EXPECT_FALSE(CFile::Remove(PathOf("notice.txt").c_str()));
}

TEST_F(FileTest, ClosedFileRefusesEverything)
{
    // Never opened: every call has to report failure or zero by its return value.
    CFile file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::begin), CFile::kSeekFailed);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_FALSE(file.SetLength(0));
    EXPECT_FALSE(file.Flush());
    // Neither call returns anything to check; the test only needs them to do no harm without a
    // handle.
    file.Close();
    file.Abort();
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
    EXPECT_FALSE(file.Open("", CFile::modeRead));
}

TEST_F(FileTest, DestructorClosesTheHandle)
{
    {
        CFile file;
        // Opened exclusively, so a handle that outlived the object would make the second open
        // fail.
        ASSERT_TRUE(file.Open(PathOf("held").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    }
    CFile again;
    EXPECT_TRUE(again.Open(PathOf("held").c_str(), CFile::modeWrite | CFile::shareExclusive));
}

TEST_F(FileTest, NamesWithGbkTrailBackslashesStayWhole)
{
    std::string name = std::string("皮肤") + kTrailBackslash + ".txt";
    // The two characters in front take two bytes each, so the third has its lead byte at index 4
    // and its trail byte at 5.
    ASSERT_EQ(name.find('\\'), 5u);  // the trail byte, not a separator
    MakeFile(name, "x");
    CFile file;
    ASSERT_TRUE(file.Open(PathOf(name).c_str(), CFile::modeRead));
    // A search for the last backslash byte would cut inside the character and give ".txt" as the
    // name.
    EXPECT_EQ(file.GetFileName(), name.c_str());
}

// Lines as the text-mode reader must give them, including a "\r\n" that the
// read-ahead splits (the "\r" last in one chunk, the "\n" first in the next).
TEST_F(FileTest, ReadStringSplitsLinesInTextMode)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // 4095 letters and the "\r" make 4096 bytes, which puts the "\n" at offset 4096, the first
    // byte after them.
    std::string longLine(4095, 'k');
    const Case cases[] = {
        {"mixed ends", "a\r\nb\n\r\nc", {"a", "b", "", "c"}},
        {"lone carriage return stays", "x\ry\r\n", {"x\ry"}},
        {"empty file", "", {}},
        {"no final line end", "no newline", {"no newline"}},
        {"only a line end", "\r\n", {""}},
        {"trailing line end adds no line", "one\r\ntwo\r\n", {"one", "two"}},
        {"line end across the read-ahead", longLine + "\r\nnext", {longLine, "next"}},
        {"GBK text", "宋体\r\n你好", {"宋体", "你好"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFile("lines.txt", c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(PathOf("lines.txt").c_str(), CFile::modeRead | CFile::typeText));
        EXPECT_EQ(ReadLines(file), c.lines);
        // Starts with text in it, so the check below proves that a failed read empties the string
        // and does not merely leave it.
        CString line("left alone?");
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
    }
}

TEST_F(FileTest, BinaryModeKeepsCarriageReturns)
{
    MakeFile("bin.txt", "a\r\nb");
    CStdioFile file;
    ASSERT_TRUE(file.Open(PathOf("bin.txt").c_str(), CFile::modeRead | CFile::typeBinary));
    // Only "\n" ends a line here and is removed; the "\r" before it stays as data.
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"a\r", "b"}));
}

TEST_F(FileTest, ReadStringIntoABufferComesInPieces)
{
    MakeFile("pieces.txt", "abcdefgh\r\nij\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(PathOf("pieces.txt").c_str(), CFile::modeRead));
    // Room for four characters and the terminator, so the eight letters come in two full pieces
    // and their line end in a third.
    char buffer[5];
    std::vector<std::string> pieces;
    while (file.ReadString(buffer, sizeof(buffer))) {
        ASSERT_LT(strlen(buffer), sizeof(buffer));
        pieces.push_back(buffer);
    }
    // Unlike the CString form, this one keeps the line end. It arrives as a single "\n" although
    // the file has "\r\n", so an open without typeText or typeBinary reads as text.
    EXPECT_EQ(pieces, (std::vector<std::string>{"abcd", "efgh", "\n", "ij\n"}));
    strcpy(buffer, "keep");
    EXPECT_EQ(file.ReadString(buffer, sizeof(buffer)), nullptr);
    // At the end of the file the caller's buffer is left untouched.
    EXPECT_STREQ(buffer, "keep");
    file.SeekToBegin();
    // Size 1 has room only for the terminator and size 0 not even for that. Both fail without
    // using up any text, since the read after them still gives "a".
    EXPECT_EQ(file.ReadString(buffer, 1), nullptr);
    EXPECT_EQ(file.ReadString(buffer, 0), nullptr);
    EXPECT_STREQ(file.ReadString(buffer, 2), "a");
}

TEST_F(FileTest, WriteStringEndsLinesByMode)
{
    {
        // The block closes both files before their bytes are compared, so nothing can remain in a
        // buffer.
        CStdioFile text;
        ASSERT_TRUE(text.Open(PathOf("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        EXPECT_TRUE(text.WriteString("one\ntwo\n"));
        CStdioFile binary;
        ASSERT_TRUE(binary.Open(PathOf("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        EXPECT_TRUE(binary.WriteString("one\ntwo\n"));
        // A null text is refused and must add nothing to the file.
        EXPECT_FALSE(binary.WriteString(nullptr));
    }
    // Each "\n" grows by one byte in text mode, 8 bytes becoming 10; in binary mode the text is
    // stored as given.
    EXPECT_EQ(FileBytes("t.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(FileBytes("b.txt"), "one\ntwo\n");
}

// After a line was read, the position, raw reads and writes all start right
// after that line, although the reader has read further ahead.
TEST_F(FileTest, LineReadingAndRawAccessShareOnePosition)
{
    MakeFile("mix.txt", "first\r\nsecond\r\nthird\r\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(PathOf("mix.txt").c_str(), CFile::modeReadWrite));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // "first" and its two line-end bytes take offsets 0 to 6, so the next line starts at 7.
    EXPECT_EQ(file.GetPosition(), 7u);
    char raw[3] = {};
    EXPECT_EQ(file.Read(raw, 2), 2u);
    EXPECT_EQ(std::string(raw, 2), "se");
    EXPECT_EQ(file.GetPosition(), 9u);
    // Written at 9, over the "co" of "second". The write must also drop the text read ahead, or
    // later reads would work from old data.
    ASSERT_TRUE(file.Write("CO", 2));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "nd");
    // The line "nd" and its "\r\n" take offsets 11 to 14.
    EXPECT_EQ(file.GetPosition(), 15u);
    // Relative seeks count from the position the caller sees: 15 - 4 = 11. Counting from the end
    // of the read-ahead would land elsewhere.
    EXPECT_EQ(file.Seek(-4, CFile::current), 11u);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "nd");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "third");
    file.Close();
    EXPECT_EQ(FileBytes("mix.txt"), "first\r\nseCOnd\r\nthird\r\n");
}

namespace {

// A copy of one found entry, taken because the finder holds only the current one.
struct Entry {
    std::string name;
    std::string path;
    bool directory;
    bool dots;
    bool readOnly;
    // Orders by name, since the order in which a folder gives its entries depends on the file
    // system.
    bool operator<(const Entry& other) const { return name < other.name; }
};

std::vector<Entry> FindAll(const std::string& pattern)
{
    std::vector<Entry> entries;
    CFileFind finder;
    // FindFile only tells whether there is a match. FindNextFile then loads an entry and tells
    // whether another follows, so the entry is stored even when the result is FALSE; testing first
    // would lose the last one.
    BOOL more = finder.FindFile(pattern.c_str());
    while (more) {
        more = finder.FindNextFile();
        entries.push_back({finder.GetFileName().str(), finder.GetFilePath().str(), finder.IsDirectory() != FALSE,
                           finder.IsDots() != FALSE, finder.IsReadOnly() != FALSE});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

TEST_F(FileTest, FileFindWalksEveryEntryOnce)
{
    MakeFile("b.txt", "bb");
    MakeFile("a.bmp", "a");
    MakeFile("r.bmp", "r");
    ASSERT_TRUE(SetFileAttributesA(PathOf("r.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA(PathOf("skin1").c_str(), nullptr));

    std::vector<Entry> all = FindAll(PathOf("*.*"));
    // In byte order the dots sort before the letters, so the folder's own two entries come first.
    ASSERT_EQ(all.size(), 6u);  // ".", "..", three files, one folder: the last one too
    EXPECT_EQ(all[0].name, ".");
    EXPECT_TRUE(all[0].dots);
    EXPECT_EQ(all[1].name, "..");
    EXPECT_TRUE(all[1].dots);
    EXPECT_EQ(all[2].name, "a.bmp");
    EXPECT_EQ(all[2].path, PathOf("a.bmp"));
    EXPECT_FALSE(all[2].directory);
    EXPECT_FALSE(all[2].readOnly);
    EXPECT_EQ(all[4].name, "r.bmp");
    EXPECT_TRUE(all[4].readOnly);
    EXPECT_EQ(all[5].name, "skin1");
    EXPECT_TRUE(all[5].directory);
    EXPECT_FALSE(all[5].dots);

    std::vector<Entry> bitmaps = FindAll(PathOf("*.bmp"));
    ASSERT_EQ(bitmaps.size(), 2u);
    EXPECT_EQ(bitmaps[1].path, PathOf("r.bmp"));
    SetFileAttributesA(PathOf("r.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileTest, FileFindWithoutMatchesOrBeforeTheFirstEntry)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(PathOf("missing\\*.*").c_str()));
    // After a failed FindFile the finder must answer with FALSE and empty names, not with
    // leftovers.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
    EXPECT_TRUE(finder.GetFilePath().IsEmpty());
    EXPECT_FALSE(finder.IsDirectory());

    MakeFile("only.txt", "1234567");
    // The same finder is used again after its failed search.
    ASSERT_TRUE(finder.FindFile(PathOf("only.txt").c_str()));
    EXPECT_TRUE(finder.GetFileName().IsEmpty());  // nothing until FindNextFile
    EXPECT_FALSE(finder.FindNextFile());          // the only entry: none after it
    EXPECT_EQ(finder.GetFileName(), "only.txt");
    EXPECT_EQ(finder.GetFileTitle(), "only");
    EXPECT_EQ(finder.GetLength(), 7u);
    // Going past the end changes nothing: the last entry stays readable until Close.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), "only.txt");
    finder.Close();
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
}

// The folder of a pattern ends at its last real separator, not at a GBK
// trail byte that happens to be '\\'.
TEST_F(FileTest, FileFindPathsKeepGbkNamesWhole)
{
    std::string name = std::string(kTrailBackslash) + "1.txt";
    MakeFile(name, "x");
    // The pattern contains the backslash byte too, so cutting the folder at the last such byte
    // would leave half a character in the path.
    std::vector<Entry> found = FindAll(PathOf(std::string(kTrailBackslash) + "*.txt"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, name);
    EXPECT_EQ(found[0].path, PathOf(name));
}

TEST_F(FileTest, FileFindGivesFullPathsForRelativePatterns)
{
    MakeFile("rel.txt", "x");
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, old), 0u);
    // A relative pattern is resolved against the current folder, which belongs to the whole
    // process and must be put back.
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.c_str()));
    std::vector<Entry> found = FindAll("*.txt");
    // Restored before the assertions, which may leave the test early. Windows also refuses to
    // remove a folder that is the current one, so the cleanup would fail.
    SetCurrentDirectoryA(old);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, PathOf("rel.txt"));
}

TEST(WaitCursor, ShowsTheWaitCursorAndPutsThePreviousBack)
{
    // System cursors are shared, so loading one again gives the same handle; that lets the checks
    // compare handles, and nothing needs freeing.
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    // Sets a known cursor first, so that the one put back at the end can be told from the wait
    // cursor.
    SetCursor(cross);
    EXPECT_FALSE(CWaitCursor::IsWaiting());
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        EXPECT_TRUE(CWaitCursor::IsWaiting());
        {
            // Nested waits must count: the end of the inner one may neither bring back the cross
            // nor end the waiting.
            CWaitCursor inner;
            EXPECT_EQ(GetCursor(), wait);
        }
        EXPECT_EQ(GetCursor(), wait);  // the outer one still waits
        EXPECT_TRUE(CWaitCursor::IsWaiting());
        SetCursor(cross);  // as a dialog would
        outer.Restore();
        EXPECT_EQ(GetCursor(), wait);
    }
    // Restore had set the wait cursor again, so the cross now comes from what the outer object put
    // back at its end.
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_FALSE(CWaitCursor::IsWaiting());
}
