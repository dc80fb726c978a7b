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

// One download. The frame's list and the worker each hold a reference, so
// the record lives until both are done with it; the last one removes the
// local file if it is still there.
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

    NoticeJob() = default;
    NoticeJob(const NoticeJob&) = delete;
    NoticeJob& operator=(const NoticeJob&) = delete;
    ~NoticeJob();
};

// Fills a new job: the window, the base address (cut to 63 bytes), the
// path of the game id and the local file name.
std::shared_ptr<NoticeJob> NewNoticeJob(HWND window, const char* baseAddress, int gameId, const CString& localFile);

// The frame's jobs, used on the UI thread only.
class CNoticeJobList {
public:
    void Add(std::shared_ptr<NoticeJob> job) { m_jobs.push_back(std::move(job)); }
    // The job behind a posted pointer when it is one of ours, else null.
    NoticeJob* Find(const void* pointer) const;
    // Frees the jobs whose worker has ended and whose message was handled
    // or never posted; the number freed.
    size_t Prune();
    // Sets every job's cancel flag.
    void CancelAll();
    size_t Count() const { return m_jobs.size(); }
    unsigned NextSerial() { return ++m_serial; }

private:
    std::vector<std::shared_ptr<NoticeJob>> m_jobs;
    unsigned m_serial = 0;
};
