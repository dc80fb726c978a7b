/*
 * Turns a buffer into a compressed and encrypted message and back, in place. Encoding runs the zip
 * stage, then the cipher stage, and each puts a 20-byte header before its output; decoding opens
 * the headers in reverse order. The zip stage drives zlib through two stream adapters, one reading
 * from memory and one appending to a buffer under a size limit. Each header records the length
 * before its stage ran, which bounds the inflated size and tells the decoder where the zero
 * padding starts. Between messages the codec keeps only its settings and the key pointer.
 */
#include "yat_codec.h"

#include "yat_aes.h"
#include "yat_le.h"

#include <zlib.h>

#include <cstring>
#include <new>

const YatGuid IID_YatSequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};

namespace {
bool SameGuid(const YatGuid& x, const YatGuid& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c && memcmp(x.d, y.d, sizeof x.d) == 0;
}

// QueryInterface of the stream adapters: only the sequential-stream id.
HRESULT AnswerStreamQuery(IYatSequentialStream* self, const YatGuid& iid, void** object)
{
    if (!object) {
        return E_NOINTERFACE;
    }
    if (!SameGuid(iid, IID_YatSequentialStream)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = self;
    // No reference is counted: AddRef and Release of the adapters just return 1, so the pointer is
    // good only while the adapter itself exists.
    return S_OK;
}

// One AES block: the ECB loops' unit and the cipher stage's padding.
constexpr unsigned kAesBlock = 16;

// DeflateStream flushes after each block it reads, so this size also sets how far apart the sync
// points lie. In both loops the 32 KiB area is on the heap and the 4 KiB one on the stack.
constexpr unsigned kDeflateIn = 32768;
constexpr unsigned kDeflateOut = 4096;
constexpr unsigned kInflateIn = 4096;
constexpr unsigned kInflateOut = 32768;
// Largest input a stage takes: its lengths are signed 32-bit words.
constexpr unsigned kMaxStageInput = 0x7FFFFFFFu - 64;

// A stage method is the stage's own bit, possibly with mode bits.
bool MethodIs(uint32_t method, uint32_t bit)
{
    // For CODEC_ZLIB, 0x400 and 0x401 pass, but 0x500 fails because it also carries the bit of the
    // other stage.
    return (method & bit) && !(method & ~(bit | CODEC_ENCODE | CODEC_DECODE));
}

void PutStageHeader(uint8_t* p, uint32_t method, uint32_t inputLength, uint32_t payloadLength)
{
    PutLE32(p + offsetof(CodecStageHeader, Method), method);
    PutLE32(p + offsetof(CodecStageHeader, InputLength), inputLength);
    memset(p + offsetof(CodecStageHeader, Reserved), 0, sizeof(CodecStageHeader::Reserved));
    PutLE32(p + CODEC_PAYLOAD_LENGTH_OFFSET, payloadLength);
}

// Replaces data by [header][payload]; payload is a separate block.
int ReplaceWithStage(CByteBuffer& data, uint32_t method, uint32_t inputLength, const uint8_t* payload,
                     unsigned payloadLength)
{
    uint8_t header[CODEC_STAGE_HEADER_SIZE];
    PutStageHeader(header, method, inputLength, payloadLength);
    // The old content is gone from here on, and a failed Append below does not bring it back.
    data.Reset();
    if (data.Append(header, sizeof header) != sizeof header) {
        return 0;
    }
    if (payloadLength && data.Append(payload, payloadLength) != payloadLength) {
        return 0;
    }
    return 1;
}

// Stored form: [0, n, 0, 0][n][the data].
int StoreStage(CByteBuffer& data)
{
    unsigned n = data.GetSize();
    // The 64 bytes held back from the signed maximum cover the 20-byte header and, in the cipher
    // stage, up to 16 bytes of padding, so the grown length still fits an int.
    if (n > kMaxStageInput) {
        return 0;
    }
    uint8_t header[CODEC_STAGE_HEADER_SIZE];
    // Method 0 marks the data as stored, and both lengths are the same: 5 bytes become a 25-byte
    // stage.
    PutStageHeader(header, 0, n, n);
    return data.Prepend(header, sizeof header) == sizeof header;
}

struct StageView {
    uint32_t method;
    uint32_t inputLength;
    uint32_t payloadLength;
    unsigned rest;  // bytes after the header
};

// The callers go on only with STAGE_OPEN and otherwise return whether the result was STAGE_STORED,
// since a stored stage is already fully decoded.
enum { STAGE_FAILED, STAGE_STORED, STAGE_OPEN };

// Reads the header of a stage to decode. A stored stage leaves its rest in
// data (whatever its PayloadLength says); an open one has the stage's method
// and exactly PayloadLength bytes of payload.
int OpenStage(CByteBuffer& data, uint32_t methodBit, StageView& v)
{
    // The fixed offsets below reach up to byte 20, and the subtraction for rest would wrap on a
    // shorter buffer.
    if (data.GetSize() < static_cast<unsigned>(CODEC_STAGE_HEADER_SIZE)) {
        return STAGE_FAILED;
    }
    const uint8_t* p = data.GetData();
    v.method = GetLE32(p + offsetof(CodecStageHeader, Method));
    v.inputLength = GetLE32(p + offsetof(CodecStageHeader, InputLength));
    v.payloadLength = GetLE32(p + CODEC_PAYLOAD_LENGTH_OFFSET);
    v.rest = data.GetSize() - CODEC_STAGE_HEADER_SIZE;
    if (v.method == 0) {
        data.Discard(CODEC_STAGE_HEADER_SIZE);
        return STAGE_STORED;
    }
    // The claimed payload must fill the buffer exactly: 1000 bytes in all need a PayloadLength of
    // 980.
    if (!MethodIs(v.method, methodBit) || v.payloadLength != v.rest) {
        return STAGE_FAILED;
    }
    return STAGE_OPEN;
}
}  // namespace

// --- streams ---------------------------------------------------------------

CMemInStream::CMemInStream(const void* data, unsigned length)
    : m_data(static_cast<const uint8_t*>(data)), m_length(data ? length : 0)
{
}

HRESULT CMemInStream::QueryInterface(const YatGuid& iid, void** object)
{
    return AnswerStreamQuery(this, iid, object);
}

HRESULT CMemInStream::Read(void* dst, ULONG count, ULONG* done)
{
    // m_pos never passes m_length, so this cannot wrap. At the end a read still returns S_OK with
    // a count of 0, which is how the zlib loops notice that the input is used up.
    unsigned left = m_length - m_pos;
    unsigned n = count < left ? static_cast<unsigned>(count) : left;
    if (n) {
        memcpy(dst, m_data + m_pos, n);
        m_pos += n;
    }
    // Without done the bytes have still been copied and the position moved, but the result is
    // S_FALSE because the count could not be reported.
    if (!done) {
        return S_FALSE;
    }
    *done = n;
    return S_OK;
}

HRESULT CMemInStream::Write(const void*, ULONG, ULONG* done)
{
    if (done) {
        *done = 0;
    }
    return E_ACCESSDENIED;
}

CByteArrayOutStream::CByteArrayOutStream(CByteBuffer& out, unsigned limit) : m_out(out), m_limit(limit) {}

HRESULT CByteArrayOutStream::QueryInterface(const YatGuid& iid, void** object)
{
    return AnswerStreamQuery(this, iid, object);
}

HRESULT CByteArrayOutStream::Read(void*, ULONG, ULONG* done)
{
    if (done) {
        *done = 0;
    }
    return E_ACCESSDENIED;
}

HRESULT CByteArrayOutStream::Write(const void* src, ULONG count, ULONG* done)
{
    if (done) {
        *done = 0;
    }
    if (count == 0) {
        return S_OK;
    }
    // The sum is taken in 64 bits so that it cannot wrap below the limit. A write is refused as a
    // whole: with a limit of 100 and 90 bytes held, 11 more add nothing.
    uint64_t wanted = static_cast<uint64_t>(m_out.GetSize()) + count;
    if (wanted > m_limit) {
        m_full = true;
        return YAT_E_MEDIUMFULL;
    }
    // A failed Append returns the same code as the limit but leaves m_full unset, so LimitReached
    // can tell the two apart.
    if (m_out.Append(src, static_cast<unsigned>(count)) != count) {
        return YAT_E_MEDIUMFULL;
    }
    if (done) {
        *done = count;
    }
    return S_OK;
}

// --- zlib loops ------------------------------------------------------------

namespace {
bool WriteProduced(IYatSequentialStream& out, const uint8_t* area, ULONG produced)
{
    ULONG written = 0;
    // Producing nothing counts as success, while a short write is a failure because the rest of
    // the area would be lost when it is reused.
    return produced == 0 || (out.Write(area, produced, &written) == S_OK && written == produced);
}
}  // namespace

int DeflateStream(IYatSequentialStream& out, IYatSequentialStream& in)
{
    z_stream zs;
    // Zeroed allocator fields make zlib use its own default allocation.
    memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
        return 0;
    }
    uint8_t* inBlock = new uint8_t[kDeflateIn];
    uint8_t area[kDeflateOut];
    int ok = 1;
    for (;;) {
        ULONG got = 0;
        if (in.Read(inBlock, kDeflateIn, &got) != S_OK || got == 0) {
            break;
        }
        zs.next_in = inBlock;
        zs.avail_in = static_cast<uInt>(got);
        for (;;) {
            zs.next_out = area;
            zs.avail_out = kDeflateOut;
            // Another result, such as Z_BUF_ERROR when an exactly full area left nothing more to
            // do, only leaves this loop. The avail_in test after it decides whether that was a
            // failure.
            if (deflate(&zs, Z_SYNC_FLUSH) != Z_OK) {
                break;
            }
            if (!WriteProduced(out, area, kDeflateOut - zs.avail_out)) {
                ok = 0;
                break;
            }
            // A full area may mean that more output is waiting, so only spare room ends the flush
            // of this block.
            if (zs.avail_out != 0) {
                break;
            }
        }
        if (!ok || zs.avail_in != 0) {
            ok = 0;
            break;
        }
    }
    // Z_FINISH is never passed, so the stream carries no end marker. The sync flush of the last
    // block has already brought out all of its data.
    deflateEnd(&zs);
    delete[] inBlock;
    return ok;
}

int InflateStream(IYatSequentialStream& out, IYatSequentialStream& in)
{
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) {
        return 0;
    }
    uint8_t inBlock[kInflateIn];
    uint8_t* area = new uint8_t[kInflateOut];
    int ok = 1;
    bool ended = false;
    while (ok && !ended) {
        ULONG got = 0;
        // Input that runs out without an end marker is still a success, since streams from
        // DeflateStream have none.
        if (in.Read(inBlock, kInflateIn, &got) != S_OK || got == 0) {
            break;
        }
        zs.next_in = inBlock;
        zs.avail_in = static_cast<uInt>(got);
        for (;;) {
            zs.next_out = area;
            zs.avail_out = kInflateOut;
            int ret = inflate(&zs, Z_SYNC_FLUSH);
            if (ret == Z_BUF_ERROR) {
                break;  // needs more input
            }
            if (ret != Z_OK && ret != Z_STREAM_END) {
                ok = 0;  // corrupt data, a dictionary we do not have, no memory
                break;
            }
            // The call that reports the end of the stream produced output too.
            if (!WriteProduced(out, area, kInflateOut - zs.avail_out)) {
                ok = 0;
                break;
            }
            // Bytes after the end of the stream are ignored.
            if (ret == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Spare room in the area means inflate has used up this input block, so the next one
            // is read.
            if (zs.avail_out != 0) {
                break;
            }
        }
    }
    inflateEnd(&zs);
    delete[] area;
    return ok;
}

namespace {
int DetachBlock(CByteBuffer& buf, uint8_t** out, unsigned* outLength)
{
    unsigned n = buf.GetSize();
    // An empty result is reported as a failure, so success always comes with a block for the
    // caller to free.
    if (n == 0) {
        return 0;
    }
    uint8_t* block = new uint8_t[n];
    memcpy(block, buf.GetData(), n);
    *out = block;
    *outLength = n;
    return 1;
}
}  // namespace

int CompressBuffer(const void* data, unsigned length, uint8_t** out, unsigned* outLength)
{
    if (!out || !outLength) {
        return 0;
    }
    *out = nullptr;
    *outLength = 0;
    if (!data || length == 0) {
        return 0;
    }
    CByteBuffer result;
    CMemInStream in(data, length);
    CByteArrayOutStream os(result);
    if (!DeflateStream(os, in)) {
        return 0;
    }
    return DetachBlock(result, out, outLength);
}

int DecompressBuffer(const void* data, unsigned length, uint8_t** out, unsigned* outLength, unsigned limit)
{
    if (!out || !outLength) {
        return 0;
    }
    *out = nullptr;
    *outLength = 0;
    if (!data || length == 0) {
        return 0;
    }
    CByteBuffer result;
    CMemInStream in(data, length);
    // The limit works through the stream: a write that would pass it is refused, InflateStream
    // fails, and the partial result is dropped with the local buffer rather than returned cut
    // short.
    CByteArrayOutStream os(result, limit);
    if (!InflateStream(os, in)) {
        return 0;
    }
    return DetachBlock(result, out, outLength);
}

// --- ECB -------------------------------------------------------------------

int EncryptEcb(const CAesCipher& aes, const uint8_t* in, unsigned length, uint8_t* out, unsigned* outLength)
{
    // There is always at least one byte of padding, so 5 bytes give 16 and 16 give 32.
    unsigned total = (length / kAesBlock + 1) * kAesBlock;
    if (outLength) {
        *outLength = total;
    }
    // With a null out this is only a size query; callers use it to allocate the block for a second
    // call.
    if (!out) {
        return 1;
    }
    unsigned whole = length / kAesBlock * kAesBlock;
    for (unsigned i = 0; i < whole; i += kAesBlock) {
        aes.EncryptBlock(in + i, out + i);
    }
    // The last block holds the 0 to 15 bytes left over, then zeros: of 20 bytes, 4 go here with 12
    // zeros. Zero padding cannot be told from data that ends in zeros, so the true length has to
    // travel in the stage header.
    uint8_t last[kAesBlock] = {0};
    if (length > whole) {
        memcpy(last, in + whole, length - whole);
    }
    aes.EncryptBlock(last, out + whole);
    return 1;
}

int DecryptEcb(const CAesCipher& aes, const uint8_t* in, unsigned length, uint8_t* out, unsigned* outLength)
{
    if (length % kAesBlock) {
        return 0;
    }
    // The same formula as for encryption makes the output one block longer than the input: 32
    // bytes need room for 48.
    unsigned total = (length / kAesBlock + 1) * kAesBlock;
    if (outLength) {
        *outLength = total;
    }
    if (!out) {
        return 1;
    }
    for (unsigned i = 0; i < length; i += kAesBlock) {
        aes.DecryptBlock(in + i, out + i);
    }
    // The extra block is cleared so that every byte of the reported length has a defined value.
    memset(out + length, 0, kAesBlock);
    return 1;
}

// --- stages ----------------------------------------------------------------

int CZipStage::Transform(const void* data, int length, void** out, unsigned* outLength, int flags, unsigned limit) const
{
    if (!out || !outLength || !(flags & CODEC_ZLIB) || length < 0) {
        return 0;
    }
    *out = nullptr;
    uint8_t* block = nullptr;
    int ok = 0;
    // CODEC_ENCODE is tested first and wins when both mode bits are set, so a decoding caller must
    // clear it.
    if (flags & CODEC_ENCODE) {
        ok = CompressBuffer(data, static_cast<unsigned>(length), &block, outLength);
    } else if (flags & CODEC_DECODE) {
        ok = DecompressBuffer(data, static_cast<unsigned>(length), &block, outLength, limit);
    }
    if (ok) {
        *out = block;
    }
    return ok;
}

int CCipherStage::Transform(const uint8_t* key, int keyBits, const uint8_t* in, int length, uint8_t* out,
                            unsigned* outLength, int flags) const
{
    if (!(flags & CODEC_AES) || !outLength || length < 0) {
        return 0;
    }
    if (!(flags & (CODEC_ENCODE | CODEC_DECODE))) {
        return 0;
    }
    if (!key || (keyBits != 128 && keyBits != 192 && keyBits != 256)) {
        return 0;
    }
    // DecryptEcb makes the same check, but here it also covers the size query below, which returns
    // before that function is reached.
    if ((flags & CODEC_DECODE) && !(flags & CODEC_ENCODE) && static_cast<unsigned>(length) % kAesBlock) {
        return 0;
    }
    if (!out) {
        *outLength = (static_cast<unsigned>(length) / kAesBlock + 1) * kAesBlock;
        return 1;
    }
    CAesCipher aes;
    if (!aes.SetKey(key, keyBits)) {
        return 0;
    }
    if (flags & CODEC_ENCODE) {
        return EncryptEcb(aes, in, static_cast<unsigned>(length), out, outLength);
    }
    return DecryptEcb(aes, in, static_cast<unsigned>(length), out, outLength);
}

// Only the key pointer is kept, so the key bytes must stay in place for as long as the codec is
// used.
CYatCodec::CYatCodec(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags)
    : m_key(key), m_keyBits(keyBits), m_cipherFlags(cipherFlags), m_zipFlags(zipFlags)
{
}

int CYatCodec::Init(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags)
{
    m_key = key;
    m_keyBits = keyBits;
    m_cipherFlags = cipherFlags;
    m_zipFlags = zipFlags;
    return 1;
}

int CYatCodec::Process(CByteBuffer& data, int mode)
{
    if (mode == CODEC_ENCODE) {
        // Compression has to come first, because encrypted data hardly shrinks. With zip flags of
        // 0, 5 bytes become a 25-byte stored stage, which is padded to 32 and becomes 52 with the
        // cipher header.
        return RunZipStage(data, mode) && RunCipherStage(data, mode);
    }
    if (mode == CODEC_DECODE) {
        // For that 52-byte message the cipher stage decrypts 32 bytes and keeps 25, and the zip
        // stage drops its header to leave 5. If the second stage fails, data still holds the
        // output of the first.
        return RunCipherStage(data, mode) && RunZipStage(data, mode);
    }
    return 0;
}

int CYatCodec::RunZipStage(CByteBuffer& data, int mode)
{
    if (mode == CODEC_ENCODE) {
        unsigned n = data.GetSize();
        if (n > kMaxStageInput) {
            return 0;
        }
        if (m_zipFlags == 0) {
            return StoreStage(data);
        }
        void* packed = nullptr;
        unsigned packedLength = 0;
        // An empty message also takes the stored path below, because CompressBuffer refuses a
        // length of 0.
        if (!m_zip.Transform(data.GetData(), static_cast<int>(n), &packed, &packedLength, m_zipFlags | CODEC_ENCODE)) {
            return StoreStage(data);  // a compression failure never fails the message
        }
        // The header records n, the size before compression, which the decoder later uses as its
        // output limit.
        int ok =
            ReplaceWithStage(data, static_cast<uint32_t>(m_zipFlags), n, static_cast<uint8_t*>(packed), packedLength);
        delete[] static_cast<uint8_t*>(packed);
        return ok;
    }
    if (mode != CODEC_DECODE) {
        return 0;
    }
    StageView v;
    int open = OpenStage(data, CODEC_ZLIB, v);
    if (open != STAGE_OPEN) {
        return open == STAGE_STORED;
    }
    // The claimed size is checked before any inflating, as it becomes the limit passed to
    // Transform.
    if (v.inputLength > CODEC_MAX_INFLATE) {
        return 0;
    }
    void* plain = nullptr;
    unsigned plainLength = 0;
    if (!m_zip.Transform(data.GetData(CODEC_STAGE_HEADER_SIZE), static_cast<int>(v.rest), &plain, &plainLength,
                         static_cast<int>((v.method & ~static_cast<uint32_t>(CODEC_ENCODE)) | CODEC_DECODE),
                         v.inputLength)) {
        return 0;
    }
    // The payload was read straight from data, so the buffer may be emptied only now that the
    // plain block is complete.
    data.Reset();
    unsigned put = data.Append(plain, plainLength);
    delete[] static_cast<uint8_t*>(plain);
    return put == plainLength;
}

int CYatCodec::RunCipherStage(CByteBuffer& data, int mode)
{
    if (mode == CODEC_ENCODE) {
        unsigned n = data.GetSize();
        if (n > kMaxStageInput) {
            return 0;
        }
        if (m_cipherFlags == 0) {
            return StoreStage(data);
        }
        unsigned p = 0;
        int flags = m_cipherFlags | CODEC_ENCODE;
        // The first call has no output block and only sets p, the padded size; the second call
        // fills a block of that size.
        if (!m_cipher.Transform(m_key, m_keyBits, data.GetData(), static_cast<int>(n), nullptr, &p, flags)) {
            return 0;
        }
        uint8_t* block = new uint8_t[p];
        int ok = m_cipher.Transform(m_key, m_keyBits, data.GetData(), static_cast<int>(n), block, &p, flags) &&
                 ReplaceWithStage(data, static_cast<uint32_t>(m_cipherFlags), n, block, p);
        delete[] block;
        return ok;
    }
    if (mode != CODEC_DECODE) {
        return 0;
    }
    StageView v;
    int open = OpenStage(data, CODEC_AES, v);
    if (open != STAGE_OPEN) {
        return open == STAGE_STORED;
    }
    // The decrypted block is 16 bytes longer than the payload, so this bound keeps the Append
    // below inside it.
    if (v.inputLength > v.payloadLength) {
        return 0;
    }
    unsigned p = 0;
    int flags = static_cast<int>(v.method | CODEC_DECODE) & ~CODEC_ENCODE;
    const uint8_t* payload = data.GetData(CODEC_STAGE_HEADER_SIZE);
    if (!m_cipher.Transform(m_key, m_keyBits, payload, static_cast<int>(v.rest), nullptr, &p, flags)) {
        return 0;
    }
    uint8_t* block = new uint8_t[p];
    int ok = m_cipher.Transform(m_key, m_keyBits, payload, static_cast<int>(v.rest), block, &p, flags);
    if (ok) {
        data.Reset();
        // Keeping only InputLength bytes cuts off the padding. A length of 0 succeeds with data
        // left empty and skips the Append.
        ok = v.inputLength == 0 || data.Append(block, v.inputLength) == v.inputLength;
    }
    memset(block, 0, p);
    delete[] block;
    return ok;
}
