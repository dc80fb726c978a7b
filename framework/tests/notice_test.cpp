// The notice download's checks, names, job record and job list without a
// network.
#include "notice_core.h"

#include "chatmarkup.h"
#include "test_scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

// What the chat display shows of a markup text: the text outside the tags.
std::string ShownText(const std::string& markup)
{
    std::string shown;
    for (std::string_view piece : SplitMarkupText(markup)) {
        std::string_view tag, text;
        // A piece without a tag makes SplitMarkupSegment return false, and the whole piece then
        // counts as shown text. <notify> is itself a tag, so "<notify>a" shows as "a" and the bare
        // tag as nothing.
        if (!SplitMarkupSegment(piece, tag, text)) {
            text = piece;
        }
        shown.append(text);
    }
    return shown;
}

// Feeds the pieces in order until the receiver asks to stop.
CNoticeReceiver Receive(const std::vector<std::string>& pieces)
{
    CNoticeReceiver receiver;
    for (const std::string& piece : pieces) {
        // A false return ends the feeding, so later pieces don't reach the receiver and the checks
        // see the state in which it stopped.
        if (!receiver.Feed(piece.data(), piece.size())) {
            break;
        }
    }
    return receiver;
}

TEST(Notice, TheTagIsCheckedOverTheFirstEightBytesInAnyCaseAcrossShortReads)
{
    // The check needs eight bytes, however they arrive: "<no" and "tify>" make 3 + 5. The four
    // bytes of "<not" are too few to decide on, so they stay in the body without being accepted,
    // while a refused answer keeps nothing.
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool accepted;
        const char* body;   // what is kept
        const char* shown;  // what the chat shows of it
    } cases[] = {
        {"one piece", {"<notify>今晚维护 <c=255>八点"}, true, "<notify>今晚维护 <c=255>八点", "今晚维护 八点"},
        {"capital tag", {"<NOTIFY>停服"}, true, "<NOTIFY>停服", "停服"},
        {"mixed case", {"<NoTiFy>x"}, true, "<NoTiFy>x", "x"},
        {"first read shorter than the tag", {"<no", "tify>", "好"}, true, "<notify>好", "好"},
        {"one byte at a time", {"<", "n", "o", "t", "i", "f", "y", ">", "a"}, true, "<notify>a", "a"},
        {"tag alone", {"<notify>"}, true, "<notify>", ""},
        {"other start", {"<html>hello"}, false, "", ""},
        {"other start over short reads", {"<no", "tice>..."}, false, "", ""},
        {"text without a tag", {"今晚维护"}, false, "", ""},
        {"shorter than the tag", {"<not"}, false, "<not", ""},
        {"empty", {}, false, "", ""},
        {"GBK bytes where the tag should be", {"\xbc\xc3notify>x"}, false, "", ""},
    };
    for (const Case& c : cases) {
        CNoticeReceiver r = Receive(c.pieces);
        EXPECT_EQ(c.accepted, r.Accepted()) << c.name;
        EXPECT_EQ(std::string(c.body), r.Body()) << c.name;
        if (c.accepted) {
            EXPECT_EQ(std::string(c.shown), ShownText(r.Body())) << c.name;
        }
    }
}

TEST(Notice, AWrongStartStopsTheReading)
{
    CNoticeReceiver r;
    // "<html>" is two bytes short of the tag's length, so the refusal may come at the first Feed
    // or at the second, when nine bytes have arrived. The && accepts both and skips the second
    // call after a refusal.
    EXPECT_FALSE(r.Feed("<html>", 6) && r.Feed("...", 3));
    EXPECT_TRUE(r.Refused());
    EXPECT_FALSE(r.Feed("<notify>", 8)) << "a refused answer stays refused";
    EXPECT_FALSE(r.Accepted());
}

TEST(Notice, TheBodyIsCappedOnACharacterBoundary)
{
    // 64 KiB and more of two-byte characters after the tag, offset by one
    // byte so that the cap falls inside a character.
    std::string big = "<notify>x";
    // The text starts with nine bytes, so characters begin at odd offsets and the last byte under
    // the even cap is the first half of one. The input runs at least 5000 bytes past the cap, so
    // reading must end before the input does.
    while (big.size() < NOTICE_MAX_BYTES + 5000) {
        big += "\xb9\xab";  // 公
    }
    CNoticeReceiver r;
    bool more = true;
    size_t fed = 0;
    while (more && fed < big.size()) {
        size_t n = std::min<size_t>(NOTICE_READ_PIECE, big.size() - fed);
        more = r.Feed(big.data() + fed, n);
        fed += n;
    }
    EXPECT_FALSE(more) << "reading stops at the cap";
    EXPECT_TRUE(r.Capped());
    EXPECT_TRUE(r.Accepted());
    EXPECT_EQ(NOTICE_MAX_BYTES - 1, r.Body().size()) << "the cut character is left out whole";
    EXPECT_EQ(0, r.Body().compare(0, r.Body().size(), big, 0, r.Body().size()));

    // Exactly the cap is kept whole.
    std::string exact = "<notify>" + std::string(NOTICE_MAX_BYTES - 8, 'a');
    CNoticeReceiver e;
    e.Feed(exact.data(), exact.size());
    EXPECT_EQ(NOTICE_MAX_BYTES, e.Body().size());
}

TEST(Notice, AddressGetsAPrefixOnlyWithoutAScheme)
{
    struct Case {
        const char* base;
        const char* expect;
    } cases[] = {
        {"notice.example", "http://notice.example//notify/game/23.txt"},
        {"http://notice.example", "http://notice.example//notify/game/23.txt"},
        {"HTTP://notice.example", "HTTP://notice.example//notify/game/23.txt"},
        {"https://notice.example", "https://notice.example//notify/game/23.txt"},
        {"127.0.0.1:8080/n", "http://127.0.0.1:8080/n//notify/game/23.txt"},
    };
    char path[64];
    snprintf(path, sizeof path, kNoticePathFormat, 23);
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expect, NoticeAddress(c.base, path)) << c.base;
    }
}

TEST(Notice, EveryJobHasItsOwnFile)
{
    // The four numbers are joined by underscores in argument order and follow the folder directly,
    // so the folder must bring its own trailing backslash.
    EXPECT_STREQ("C:\\kobu\\temp\\7_23_4242_1.txt", NoticeLocalFileName("C:\\kobu\\temp\\", 7, 23, 4242, 1));
    EXPECT_STRNE(NoticeLocalFileName("t\\", 7, 23, 1, 1), NoticeLocalFileName("t\\", 7, 23, 1, 2));
    EXPECT_STRNE(NoticeLocalFileName("t\\", 7, 23, 1, 1), NoticeLocalFileName("t\\", 7, 23, 2, 1));
    EXPECT_NE(NextNoticeSerial(), NextNoticeSerial());
}

TEST(Notice, TheJobsFieldsAreCutToTheirSizes)
{
    std::string longBase(200, 'b');
    // Of the 200 characters 63 remain, with a terminating zero after them, or strlen would not
    // stop there.
    NoticeJob* job = NewNoticeJob(nullptr, longBase.c_str(), 23, "");
    EXPECT_EQ(63u, strlen(job->BaseAddress));
    EXPECT_STREQ("/notify/game/23.txt", job->Path);
    EXPECT_EQ(0, job->Done.load());
    EXPECT_EQ(0, job->Cancel.load());
    // A new job comes with one hold, its creator's, so this single release ends it.
    ReleaseNoticeJob(job);
}

TEST(Notice, TheFileTextEndsAtItsFirstNul)
{
    const char data[] = {'<', 'n', 'o', 't', 'i', 'f', 'y', '>', 'a', '\0', 'b'};
    EXPECT_STREQ("<notify>a", NoticeTextOf(data, sizeof data));
    EXPECT_STREQ("<notify>ab", NoticeTextOf("<notify>ab", 10));
    EXPECT_STREQ("", NoticeTextOf(nullptr, 4));
}

bool FileExists(const std::string& path)
{
    // The stream is a temporary and closes when the statement ends. A handle left open could keep
    // Windows from deleting the file that the tests expect to vanish.
    return std::ifstream(path).good();
}

TEST(Notice, TheLastHolderOfAJobFreesItAndRemovesItsFile)
{
    std::string file = ScratchFolder("notice_job") + "7_23_1_1.txt";
    {
        std::ofstream(file) << "<notify>x";
    }
    NoticeJob* job = NewNoticeJob(nullptr, "b", 23, file.c_str());
    // The job now has two holds, the list's and this one, so the list's release alone must neither
    // free it nor remove the file.
    HoldNoticeJob(job);  // a worker's
    std::vector<NoticeJob*> list = {job};
    FreeNoticeJobs(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(1, job->Cancel.load()) << "the worker still holds it and sees the cancel";
    EXPECT_TRUE(FileExists(file));
    // The last hold goes here. From now on the job pointer must not be read, only the file's
    // absence can be checked.
    ReleaseNoticeJob(job);
    EXPECT_FALSE(FileExists(file));
}

TEST(Notice, TheListDropsOnlyEndedJobsWhoseMessageIsHandledOrNeverSent)
{
    std::string folder = ScratchFolder("notice_prune");
    struct Case {
        const char* name;
        // A job is dropped when finished is set and the message was either handled or not posted.
        // The second row is handled yet kept, because its worker has not finished; two of the five
        // rows go and three stay.
        int posted, finished;
        bool handled, pruned;
    } cases[] = {
        {"worker running", 0, 0, false, false},      {"running, message posted", 1, 0, true, false},
        {"posted, not handled", 1, 1, false, false}, {"posted and handled", 1, 1, true, true},
        {"never posted", 0, 1, false, true},
    };
    std::vector<NoticeJob*> list;
    std::vector<std::string> files;
    for (const Case& c : cases) {
        // The case's name becomes the file's name, so it may hold only characters that Windows
        // allows there.
        files.push_back(folder + c.name + ".txt");
        {
            std::ofstream(files.back()) << "x";
        }
        NoticeJob* job = NewNoticeJob(nullptr, "b", 1, files.back().c_str());
        job->Posted = c.posted;
        job->Finished = c.finished;
        job->Handled = c.handled;
        list.push_back(job);
    }
    // After the pruning two of these pointers refer to freed jobs. The test passes them on only as
    // addresses to look up and doesn't read through them.
    std::vector<NoticeJob*> before = list;
    EXPECT_EQ(2u, PruneNoticeJobs(list));
    ASSERT_EQ(3u, list.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(!cases[i].pruned, FindNoticeJob(list, before[i]) != nullptr) << cases[i].name;
        EXPECT_EQ(!cases[i].pruned, FileExists(files[i])) << cases[i].name;
    }
    int dummy = 0;
    EXPECT_EQ(nullptr, FindNoticeJob(list, &dummy)) << "a pointer that is no job of ours";
    FreeNoticeJobs(list);
    for (const std::string& f : files) {
        EXPECT_FALSE(FileExists(f)) << f;
    }
}

TEST(Notice, AWorkerEndingAfterTheListIsGoneFreesItsJob)
{
    std::string file = ScratchFolder("notice_late") + "late.txt";
    {
        std::ofstream(file) << "x";
    }
    NoticeJob* job = NewNoticeJob(nullptr, "b", 1, file.c_str());
    HoldNoticeJob(job);
    std::atomic<bool> go{false};
    // The worker waits for go so that the list is certain to be gone before it touches the job.
    // Until the join only EXPECT checks may stand here: an ASSERT would return, and destroying a
    // joinable thread ends the process.
    std::thread worker([job, &go]() {
        while (!go.load()) {
            std::this_thread::yield();
        }
        job->Done = 1;  // the record is still alive here
        job->Finished = 1;
        ReleaseNoticeJob(job);
    });
    {
        std::vector<NoticeJob*> list = {job};
        EXPECT_EQ(0u, PruneNoticeJobs(list)) << "never dropped while the worker runs";
        FreeNoticeJobs(list);
    }
    EXPECT_TRUE(FileExists(file));
    go = true;
    // The join comes before the file check, since the file is removed by the worker's release.
    worker.join();
    EXPECT_FALSE(FileExists(file));
}

}  // namespace
