// The notice download of the main frame: one worker thread per tick of the
// notice timer fetches "/notify/game/<game id>.txt" under the room's notice
// base address with WinInet, keeps a 200 answer that begins with
// "<notify>" (at most 64 KiB) in the job's own temporary file and posts
// WM_NOTIFY_READY with the job (wParam, registered in PostedPointers) to the
// frame, whose handler takes the pointer back and reads the job
// (ReadNoticeJob: the text to show, the file deleted). Jobs leave the
// frame's list once their worker has ended and their message was handled; a
// worker still running when the frame goes keeps its job alive and frees it,
// and its file, when it ends.
// Windows only.
#pragma once

#include "notice_core.h"

#include "mfc/cstring.h"
#include "mfc/winsys.h"

#include <vector>

// The worker; param is a NoticeJob the worker holds once, and releases.
UINT NotifyDownloadThread(LPVOID param);

// The frame's operations over its list. One download for the frame window:
// the job is appended to jobs and its worker started; FALSE when the
// address is not an http or https one or no thread could be started (the
// job is then not kept). Ended jobs are pruned first.
BOOL StartNotifyDownload(HWND frame, std::vector<NoticeJob*>& jobs, const char* baseAddress, int gameId, int areaId,
                         const char* tempDir);
// The same with the application's room notice address, game id, area id
// and temporary folder.
BOOL StartNotifyDownload(HWND frame, std::vector<NoticeJob*>& jobs);
// The handler's part for a job of the list whose WM_NOTIFY_READY came: TRUE
// with the file's text (up to its first NUL) when the job is done and not
// cancelled; the file is deleted in any case and the job marked handled
// (so a later prune frees it).
BOOL ReadNoticeJob(NoticeJob* job, CString& text);

// The list and the frame's handling together (for a window that is not the
// frame: tests, tools).
class CGameNoticeDownloader {
public:
    CGameNoticeDownloader() = default;
    // Cancels the jobs; those whose worker still runs stay alive with it.
    ~CGameNoticeDownloader() { FreeNoticeJobs(m_jobs); }
    CGameNoticeDownloader(const CGameNoticeDownloader&) = delete;
    CGameNoticeDownloader& operator=(const CGameNoticeDownloader&) = delete;

    BOOL Start(HWND frame, const char* baseAddress, int gameId, int areaId, const char* tempDir)
    {
        return StartNotifyDownload(frame, m_jobs, baseAddress, gameId, areaId, tempDir);
    }
    // WM_NOTIFY_READY's wParam: only a registered pointer of one of our jobs
    // is read (ReadNoticeJob); the list is pruned after.
    BOOL OnReady(WPARAM jobPointer, CString& text);
    size_t JobCount() const { return m_jobs.size(); }
    size_t Prune() { return PruneNoticeJobs(m_jobs); }

private:
    std::vector<NoticeJob*> m_jobs;
};
