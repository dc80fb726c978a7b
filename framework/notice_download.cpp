// The notice download's worker (WinInet) and the frame's side of it.
#include "notice_download.h"

#include "app_paths.h"
#include "game_app.h"
#include "posted_pointers.h"
#include "yat_messages.h"

#include <wininet.h>

#include <process.h>

#include <string>

namespace {

// The answer into the receiver: only a 200 status, pieces of up to 1023
// bytes, a read of no bytes ends it. True when the text is one to show.
bool FetchNotice(const char* address, CNoticeReceiver& receiver)
{
    HINTERNET session = ::InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) {
        return false;
    }
    bool ok = false;
    HINTERNET answer = ::InternetOpenUrlA(session, address, nullptr, 0, INTERNET_FLAG_TRANSFER_BINARY, 1);
    if (answer) {
        DWORD status = 0;
        DWORD size = sizeof(status);
        if (::HttpQueryInfoA(answer, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
            status == NOTICE_HTTP_OK) {
            char piece[NOTICE_READ_PIECE];
            for (;;) {
                DWORD read = 0;
                // A read error leaves ok false, so an answer broken off midway is not shown even
                // if its tag matched.
                if (!::InternetReadFile(answer, piece, sizeof(piece), &read)) {
                    break;
                }
                if (read == 0) {
                    ok = receiver.Accepted();
                    break;
                }
                // Feed stops for two reasons, and Accepted tells them apart: false for a wrong
                // tag, true for a text cut at the cap.
                if (!receiver.Feed(piece, read)) {
                    ok = receiver.Accepted();
                    break;
                }
            }
        }
        ::InternetCloseHandle(answer);
    }
    ::InternetCloseHandle(session);
    return ok;
}

// Writes all of data or leaves no file: a short write deletes what was created. Empty data skips
// WriteFile and gives an empty file.
bool WriteWholeFile(const char* path, const std::string& data)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    BOOL ok = data.empty() || ::WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!ok || written != data.size()) {
        ::DeleteFileA(path);
        return false;
    }
    return true;
}

bool ReadSmallFile(const char* path, std::string& data)
{
    HANDLE file =
        ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char buffer[4096];
    DWORD read = 0;
    // The last piece may carry data past the cap, so the excess is cut off after the loop.
    while (data.size() <= NOTICE_MAX_BYTES && ::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        data.append(buffer, read);
    }
    ::CloseHandle(file);
    if (data.size() > NOTICE_MAX_BYTES) {
        data.resize(NOTICE_MAX_BYTES);
    }
    return true;
}

// Gives the worker the __stdcall signature that _beginthreadex expects.
unsigned __stdcall NoticeThreadEntry(void* param)
{
    return NotifyDownloadThread(param);
}

}  // namespace

// Runs on the worker thread and owns one hold on the job. It downloads to the local file, posts
// the job's pointer to the frame, and then publishes its end. A message is posted after a failed
// download too; Done tells the frame whether there is a file to read.
UINT NotifyDownloadThread(LPVOID param)
{
    NoticeJob* job = static_cast<NoticeJob*>(param);
    if (!job) {
        return 0;
    }
    CString address = NoticeAddress(job->BaseAddress, job->Path);
    CNoticeReceiver receiver;
    // The conditions run left to right, so a cancelled job or an address that is not a web address
    // never reaches the network.
    if (IsWebAddress(address) && job->Cancel.load(std::memory_order_acquire) == 0 && FetchNotice(address, receiver) &&
        WriteWholeFile(job->LocalFile, receiver.Body())) {
        job->Done.store(1, std::memory_order_release);
    } else {
        ::DeleteFileA(job->LocalFile);
    }
    int posted = 0;
    if (job->Window && ::IsWindow(job->Window)) {
        // Registered before posting because the frame's thread may handle the message before
        // PostMessageA returns, and OnReady rejects a pointer that is not registered.
        PostedPointers().Register(WM_NOTIFY_READY, job);
        posted = ::PostMessageA(job->Window, WM_NOTIFY_READY, reinterpret_cast<WPARAM>(job), 0) ? 1 : 0;
        if (!posted) {
            PostedPointers().Forget(WM_NOTIFY_READY, job);
        }
    }
    // Posted goes first: PruneNoticeJobs reads it once it sees Finished, and a stale 0 would let
    // it drop a job whose message is still waiting.
    job->Posted.store(posted, std::memory_order_release);
    job->Finished.store(1, std::memory_order_release);
    // The last hold frees the job (and its file) when the frame is gone.
    ReleaseNoticeJob(job);
    return 0;
}

// Returns TRUE only when a worker runs and the job is in the list. On every failure the job is
// released here and the list gains nothing.
BOOL StartNotifyDownload(HWND frame, std::vector<NoticeJob*>& jobs, const char* baseAddress, int gameId, int areaId,
                         const char* tempDir)
{
    PruneNoticeJobs(jobs);
    CString local = NoticeLocalFileName(tempDir, areaId, gameId, ::GetCurrentProcessId(), NextNoticeSerial());
    NoticeJob* job = NewNoticeJob(frame, baseAddress, gameId, local);
    // Tests the address built from the job's own fields, where the base may have been cut, because
    // the worker builds it from the same fields.
    if (!IsWebAddress(NoticeAddress(job->BaseAddress, job->Path))) {
        ReleaseNoticeJob(job);
        return FALSE;
    }
    // Taken before the thread starts, since the worker may finish and drop its hold at once.
    HoldNoticeJob(job);  // the worker's
    uintptr_t thread = _beginthreadex(nullptr, 0, NoticeThreadEntry, job, 0, nullptr);
    if (thread == 0) {
        // No worker exists to drop its hold, so both the worker's and the list's are released
        // here; the second frees the job.
        ReleaseNoticeJob(job);
        ReleaseNoticeJob(job);
        return FALSE;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    jobs.push_back(job);
    return TRUE;
}

BOOL StartNotifyDownload(HWND frame, std::vector<NoticeJob*>& jobs)
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return FALSE;
    }
    return StartNotifyDownload(frame, jobs, app->GetNoticeBaseUrl(), app->GetGameId(), app->GetAreaId(),
                               app->GetTempDir());
}

// Gives out a job's text at most once. The file is deleted whether or not it was read, and text is
// left unchanged when the result is FALSE.
BOOL ReadNoticeJob(NoticeJob* job, CString& text)
{
    if (!job || job->Handled) {
        return FALSE;
    }
    // Set even when nothing will be shown, because PruneNoticeJobs keeps a posted job until it is
    // marked handled.
    job->Handled = true;
    BOOL shown = FALSE;
    if (job->Done.load(std::memory_order_acquire) != 0 && job->Cancel.load(std::memory_order_acquire) == 0) {
        std::string data;
        if (ReadSmallFile(job->LocalFile, data)) {
            text = NoticeTextOf(data.data(), data.size());
            shown = TRUE;
        }
    }
    ::DeleteFileA(job->LocalFile);
    return shown;
}

// Looks the pointer up in the list before using it as a job, so a message for a job no longer
// listed is ignored.
BOOL CGameNoticeDownloader::OnReady(WPARAM jobPointer, CString& text)
{
    NoticeJob* job = FindNoticeJob(m_jobs, reinterpret_cast<const void*>(jobPointer));
    if (!job || !PostedPointers().Take(WM_NOTIFY_READY, job)) {
        return FALSE;
    }
    BOOL shown = ReadNoticeJob(job, text);
    // The worker may not have stored Finished yet; the job then stays listed until a later prune.
    PruneNoticeJobs(m_jobs);
    return shown;
}
