// The notice download of the main frame: one worker thread per tick of the
// notice timer fetches "/notify/game/<game id>.txt" under the room's notice
// base address with WinInet, keeps a 200 answer that begins with
// "<notify>" (at most 64 KiB) in the job's own temporary file and posts
// WM_NOTIFY_READY with the job to the frame; the frame's handler hands the
// pointer to OnReady, which takes only its own jobs, reads and deletes the
// file and gives the text to show. Jobs are freed once their worker has
// ended and their message was handled; a worker still running when the
// frame goes keeps its job alive and its file is removed when it ends.
// Windows only.
#pragma once

#include "notice_core.h"

#include "mfc/cstring.h"
#include "mfc/winsys.h"

// The worker; param is a heap std::shared_ptr<NoticeJob>, which it frees.
UINT NotifyDownloadThread(LPVOID param);

class CGameNoticeDownloader {
public:
    CGameNoticeDownloader() = default;
    // Cancels the jobs; those whose worker still runs stay alive with it.
    ~CGameNoticeDownloader();
    CGameNoticeDownloader(const CGameNoticeDownloader&) = delete;
    CGameNoticeDownloader& operator=(const CGameNoticeDownloader&) = delete;

    // One download for the frame window: FALSE when the address is not an
    // http or https one or no thread could be started. Ended jobs are
    // pruned first.
    BOOL Start(HWND frame, const char* baseAddress, int gameId, int areaId, const char* tempDir);
    // WM_NOTIFY_READY's pointer: TRUE with the file's text (up to its first
    // NUL) when it is one of our jobs, done and not cancelled; the file is
    // deleted in any case.
    BOOL OnReady(LPARAM jobPointer, CString& text);
    void CancelAll() { m_jobs.CancelAll(); }
    size_t JobCount() const { return m_jobs.Count(); }
    size_t Prune() { return m_jobs.Prune(); }

private:
    CNoticeJobList m_jobs;
};
