// The notice download's worker (WinInet) and the frame's side of it.
#include "notice_download.h"

#include "app_paths.h"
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
                if (!::InternetReadFile(answer, piece, sizeof(piece), &read)) {
                    break;
                }
                if (read == 0) {
                    ok = receiver.Accepted();
                    break;
                }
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
    while (data.size() <= NOTICE_MAX_BYTES && ::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        data.append(buffer, read);
    }
    ::CloseHandle(file);
    if (data.size() > NOTICE_MAX_BYTES) {
        data.resize(NOTICE_MAX_BYTES);
    }
    return true;
}

unsigned __stdcall NoticeThreadEntry(void* param)
{
    return NotifyDownloadThread(param);
}

}  // namespace

UINT NotifyDownloadThread(LPVOID param)
{
    std::shared_ptr<NoticeJob>* holder = static_cast<std::shared_ptr<NoticeJob>*>(param);
    std::shared_ptr<NoticeJob> job = std::move(*holder);
    delete holder;
    if (!job) {
        return 0;
    }
    CString address = NoticeAddress(job->BaseAddress, job->Path);
    CNoticeReceiver receiver;
    if (IsWebAddress(address) && job->Cancel.load(std::memory_order_acquire) == 0 && FetchNotice(address, receiver) &&
        WriteWholeFile(job->LocalFile, receiver.Body())) {
        job->Done.store(1, std::memory_order_release);
    } else {
        ::DeleteFileA(job->LocalFile);
    }
    int posted = 0;
    if (job->Window && ::IsWindow(job->Window)) {
        posted = ::PostMessageA(job->Window, WM_NOTIFY_READY, 0, reinterpret_cast<LPARAM>(job.get())) ? 1 : 0;
    }
    job->Posted.store(posted, std::memory_order_release);
    job->Finished.store(1, std::memory_order_release);
    // The last reference removes the file when the frame is gone.
    return 0;
}

CGameNoticeDownloader::~CGameNoticeDownloader()
{
    m_jobs.CancelAll();
}

BOOL CGameNoticeDownloader::Start(HWND frame, const char* baseAddress, int gameId, int areaId, const char* tempDir)
{
    m_jobs.Prune();
    CString local = NoticeLocalFileName(tempDir, areaId, gameId, ::GetCurrentProcessId(), m_jobs.NextSerial());
    std::shared_ptr<NoticeJob> job = NewNoticeJob(frame, baseAddress, gameId, local);
    if (!IsWebAddress(NoticeAddress(job->BaseAddress, job->Path))) {
        return FALSE;
    }
    auto* holder = new std::shared_ptr<NoticeJob>(job);
    uintptr_t thread = _beginthreadex(nullptr, 0, NoticeThreadEntry, holder, 0, nullptr);
    if (thread == 0) {
        delete holder;
        return FALSE;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    m_jobs.Add(std::move(job));
    return TRUE;
}

BOOL CGameNoticeDownloader::OnReady(LPARAM jobPointer, CString& text)
{
    NoticeJob* job = m_jobs.Find(reinterpret_cast<const void*>(jobPointer));
    if (!job || job->Handled) {
        return FALSE;
    }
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
    m_jobs.Prune();
    return shown;
}
