// The notice download's pieces that need no network: the address and the
// job's own temporary file name, the answer's checks (a 200 status, the
// "<notify>" tag at the start in any letter case, also when the first read
// is shorter than the tag, the body capped at 64 KiB on a character
// boundary, the text ending at its first NUL), the job record shared by the
// frame and its worker, and the frame's list of jobs (which frees only the
// jobs whose worker has ended and whose message was handled or never sent).
#pragma once

#include "mfc/cstring.h"
#include "mfc/types.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

constexpr const char* kNoticeTag = "<notify>";
constexpr size_t NOTICE_TAG_LENGTH = 8;
constexpr size_t NOTICE_MAX_BYTES = 64 * 1024;
constexpr int NOTICE_READ_PIECE = 1023;
constexpr int NOTICE_HTTP_OK = 200;
constexpr const char* kNoticePathFormat = "/notify/game/%d.txt";
constexpr int NOTICE_BASE_SIZE = 64;
constexpr int NOTICE_PATH_SIZE = 260;

// "%s/%s" of the base address and the path, with "http://" in front when it
// names no scheme.
CString NoticeAddress(const char* baseAddress, const char* path);
// "%s%d_%d_%lu_%u.txt": temporary folder, area id, game id, the process and
// the job's serial, so that no two jobs share a file.
CString NoticeLocalFileName(const char* tempDir, int areaId, int gameId, unsigned long processId, unsigned serial);

// Takes the answer's pieces as they are read.
class CNoticeReceiver {
public:
    // False when reading should stop: the start is not the tag, or the cap
    // is reached (the text kept so far stays).
    bool Feed(const char* data, size_t length);
    // At the end of the answer: whether the text is one to show (the whole
    // tag arrived and matched).
    bool Accepted() const { return m_tagChecked && m_tagOk; }
    bool Refused() const { return m_tagChecked && !m_tagOk; }
    bool Capped() const { return m_capped; }
    const std::string& Body() const { return m_body; }

private:
    std::string m_body;
    bool m_tagChecked = false;
    bool m_tagOk = false;
    bool m_capped = false;
};

// Whether text begins with the tag, letter case ignored (ASCII letters
// only: no GBK byte equals a letter of the tag).
bool StartsWithNoticeTag(const char* text, size_t length);
// The text of a file's bytes: up to the first NUL.
CString NoticeTextOf(const char* data, size_t length);

// One download, held by the frame's list and by its worker: each drops its
// hold with ReleaseNoticeJob and the last one frees the record, removing
// the local file if it is still there. So the frame never frees a job that
// a worker still writes, and a worker that ends after the frame is gone
// frees its job itself.
struct NoticeJob {
    HWND Window = nullptr;
    std::atomic<int> Cancel{0};
    std::atomic<int> Done{0};
    char BaseAddress[NOTICE_BASE_SIZE] = {};
    char Path[NOTICE_PATH_SIZE] = {};
    char LocalFile[NOTICE_PATH_SIZE] = {};
    // Set by the worker: Posted before Finished, Finished last.
    std::atomic<int> Posted{0};
    std::atomic<int> Finished{0};
    // The frame handled the job's message (UI thread only).
    bool Handled = false;
    std::atomic<int> Holders{1};

    NoticeJob() = default;
    NoticeJob(const NoticeJob&) = delete;
    NoticeJob& operator=(const NoticeJob&) = delete;
    ~NoticeJob();
};

// A new job with one holder: the window, the base address (cut to 63
// bytes), the path of the game id and the local file name.
NoticeJob* NewNoticeJob(HWND window, const char* baseAddress, int gameId, const char* localFile);
void HoldNoticeJob(NoticeJob* job);
// Drops one hold; the last frees the job.
void ReleaseNoticeJob(NoticeJob* job);
// A serial for the next job's file name, once per job in the process.
unsigned NextNoticeSerial();

// The frame's list of jobs (UI thread only).
// The job behind a posted pointer when it is in the list, else null.
NoticeJob* FindNoticeJob(const std::vector<NoticeJob*>& jobs, const void* pointer);
// Drops the list's hold on the jobs whose worker has ended and whose
// message was handled or never posted; the number taken out.
size_t PruneNoticeJobs(std::vector<NoticeJob*>& jobs);
// Cancels every job and drops the list's holds; the list is emptied.
void FreeNoticeJobs(std::vector<NoticeJob*>& jobs);
