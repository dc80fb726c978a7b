// The notice download's address, checks, job record and job list.
#include "notice_core.h"

#include "game_text.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

CString NoticeAddress(const char* baseAddress, const char* path)
{
    CString address;
    address.Format("%s/%s", baseAddress ? baseAddress : "", path ? path : "");
    // The prefix is added after joining, so it is judged on the complete address.
    EnsureHttpPrefix(address);
    return address;
}

CString NoticeLocalFileName(const char* tempDir, int areaId, int gameId, unsigned long processId, unsigned serial)
{
    CString name;
    name.Format("%s%d_%d_%lu_%u.txt", tempDir ? tempDir : "", areaId, gameId, processId, serial);
    return name;
}

// Text shorter than the tag is refused, so a caller reading in pieces must wait until 8 bytes have
// arrived.
bool StartsWithNoticeTag(const char* text, size_t length)
{
    if (!text || length < NOTICE_TAG_LENGTH) {
        return false;
    }
    for (size_t i = 0; i < NOTICE_TAG_LENGTH; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kNoticeTag[i]) {
            return false;
        }
    }
    return true;
}

CString NoticeTextOf(const char* data, size_t length)
{
    if (!data) {
        return CString();
    }
    const void* nul = std::memchr(data, 0, length);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : length;
    return CString(data, static_cast<int>(n));
}

// Collects pieces until the tag can be judged, then refuses or goes on to the cap. If "<not"
// arrives first, it is kept unjudged and the check runs once "ify>" completes the tag. After a
// refusal or the cap, further pieces are ignored.
bool CNoticeReceiver::Feed(const char* data, size_t length)
{
    if (Refused() || m_capped) {
        return false;
    }
    if (!data || length == 0) {
        return true;
    }
    // The body never exceeds the cap, so this subtraction cannot wrap below zero.
    const size_t room = NOTICE_MAX_BYTES - m_body.size();
    if (length > room) {
        // Keep whole GBK characters within the cap.
        std::string joined = m_body;
        // One byte past the cap is enough to show the cutter that the text is too long, without
        // copying the whole piece. With 65000 bytes held, room is 536 and at most 537 are added.
        joined.append(data, std::min(length, room + 1));
        const int keep =
            GbkCutLength(joined.data(), static_cast<int>(joined.size()), static_cast<int>(NOTICE_MAX_BYTES));
        m_body.assign(joined.data(), static_cast<size_t>(keep));
        m_capped = true;
    } else {
        m_body.append(data, length);
    }
    // This runs after the cap branch too, so a first piece larger than the cap still has its tag
    // checked.
    if (!m_tagChecked && m_body.size() >= NOTICE_TAG_LENGTH) {
        m_tagChecked = true;
        m_tagOk = StartsWithNoticeTag(m_body.data(), m_body.size());
        if (!m_tagOk) {
            m_body.clear();
            return false;
        }
    }
    return !m_capped;
}

NoticeJob::~NoticeJob()
{
    if (LocalFile[0] != '\0') {
        std::remove(LocalFile);
    }
}

NoticeJob* NewNoticeJob(HWND window, const char* baseAddress, int gameId, const char* localFile)
{
    auto* job = new NoticeJob();
    job->Window = window;
    CopyToField(job->BaseAddress, NOTICE_BASE_SIZE, baseAddress ? baseAddress : "");
    std::snprintf(job->Path, sizeof(job->Path), kNoticePathFormat, gameId);
    CopyToField(job->LocalFile, NOTICE_PATH_SIZE, localFile ? localFile : "");
    return job;
}

void HoldNoticeJob(NoticeJob* job)
{
    // Relaxed order is enough because the caller already has a hold that keeps the job alive.
    job->Holders.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseNoticeJob(NoticeJob* job)
{
    // The acquire-release order makes the other holder's writes visible before the last one
    // deletes the job.
    if (job && job->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete job;
    }
}

unsigned NextNoticeSerial()
{
    static std::atomic<unsigned> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Compares addresses only and does not read through pointer, which may belong to a job already
// freed.
NoticeJob* FindNoticeJob(const std::vector<NoticeJob*>& jobs, const void* pointer)
{
    for (NoticeJob* job : jobs) {
        if (job == pointer) {
            return job;
        }
    }
    return nullptr;
}

size_t PruneNoticeJobs(std::vector<NoticeJob*>& jobs)
{
    const size_t before = jobs.size();
    auto ended = [](NoticeJob* job) {
        // Finished is stored last by the worker, so seeing it set with acquire also makes the
        // final Posted value visible. A job whose message is posted but not yet handled stays in
        // the list.
        if (job->Finished.load(std::memory_order_acquire) == 0) {
            return false;
        }
        return job->Handled || job->Posted.load(std::memory_order_acquire) == 0;
    };
    std::vector<NoticeJob*> kept;
    for (NoticeJob* job : jobs) {
        if (ended(job)) {
            ReleaseNoticeJob(job);
        } else {
            kept.push_back(job);
        }
    }
    jobs.swap(kept);
    return before - jobs.size();
}

void FreeNoticeJobs(std::vector<NoticeJob*>& jobs)
{
    for (NoticeJob* job : jobs) {
        // Cancel has to be set before the release, which may free the job. A worker still running
        // keeps its own hold and frees the job when it ends.
        job->Cancel.store(1, std::memory_order_release);
        ReleaseNoticeJob(job);
    }
    jobs.clear();
}
