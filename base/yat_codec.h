// The message codec: a compression stage (zlib) followed by a cipher stage
// (AES-ECB with zero padding), each wrapping its output in a stage header
//   [u32 Method][u32 InputLength][u32 0][u32 0][u32 PayloadLength][payload]
// so the decoding side needs only the key.
#pragma once

#include "bytebuffer.h"
#include "yat_types.h"

#include <cstddef>
#include <cstdint>

enum {
    CODEC_ENCODE = 0x1,
    CODEC_DECODE = 0x2,
    CODEC_AES = 0x100,
    CODEC_ZLIB = 0x400,
};

// Most bytes one compressed stage may inflate to, whatever it claims.
constexpr unsigned CODEC_MAX_INFLATE = 16u * 1024 * 1024;

struct CodecStageHeader {
    uint32_t Method;
    uint32_t InputLength;
    uint32_t Reserved[2];
};
static_assert(sizeof(CodecStageHeader) == 16, "stage header is 16 bytes");
static_assert(offsetof(CodecStageHeader, Method) == 0 && offsetof(CodecStageHeader, InputLength) == 4 &&
                  offsetof(CodecStageHeader, Reserved) == 8,
              "CodecStageHeader layout");

// PayloadLength follows the stage header; the payload follows it.
constexpr int CODEC_PAYLOAD_LENGTH_OFFSET = sizeof(CodecStageHeader);
// Stage header plus PayloadLength.
constexpr int CODEC_STAGE_HEADER_SIZE = CODEC_PAYLOAD_LENGTH_OFFSET + sizeof(uint32_t);
static_assert(CODEC_STAGE_HEADER_SIZE == 20, "a stage's payload starts at 20");

#ifndef _WIN32
typedef int32_t HRESULT;
#ifndef S_OK
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_ACCESSDENIED ((HRESULT)0x80070005u)
#endif
#endif
#define YAT_E_MEDIUMFULL ((HRESULT)0x80030070u)

struct YatGuid {
    uint32_t a;
    uint16_t b, c;
    uint8_t d[8];
};
// The sequential-stream interface id ({0C733A30-2A1C-11CE-ADE5-00AA0044773D}).
extern const YatGuid IID_YatSequentialStream;

// The sequential-stream shape the zlib loops read from and write to.
class IYatSequentialStream {
public:
    virtual HRESULT QueryInterface(const YatGuid& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT Read(void* dst, ULONG count, ULONG* done) = 0;
    virtual HRESULT Write(const void* src, ULONG count, ULONG* done) = 0;

protected:
    ~IYatSequentialStream() = default;
};

// Reads from a block of memory (not owned). Lives on the stack.
class CMemInStream : public IYatSequentialStream {
public:
    CMemInStream(const void* data, unsigned length);
    HRESULT QueryInterface(const YatGuid& iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(void* dst, ULONG count, ULONG* done) override;
    HRESULT Write(const void* src, ULONG count, ULONG* done) override;

private:
    const uint8_t* m_data;
    unsigned m_length;
    unsigned m_pos = 0;
};

// Appends to a byte buffer (not owned), refusing writes that would pass the
// limit. Lives on the stack.
class CByteArrayOutStream : public IYatSequentialStream {
public:
    explicit CByteArrayOutStream(CByteBuffer& out, unsigned limit = 0xFFFFFFFFu);
    HRESULT QueryInterface(const YatGuid& iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(void* dst, ULONG count, ULONG* done) override;
    HRESULT Write(const void* src, ULONG count, ULONG* done) override;
    bool LimitReached() const { return m_full; }

private:
    CByteBuffer& m_out;
    unsigned m_limit;
    bool m_full = false;
};

// The zlib loops. Both return 1 when the input was processed completely.
// DeflateStream writes a zlib stream that ends in a sync flush after each
// 32 KiB input block (never finished). InflateStream reads a stream made so,
// or a finished one; it fails on corrupt data and when the output stream
// refuses a write (its limit).
int DeflateStream(IYatSequentialStream& out, IYatSequentialStream& in);
int InflateStream(IYatSequentialStream& out, IYatSequentialStream& in);

// 1 with a new block (delete[] by the caller) when the result is not empty.
int CompressBuffer(const void* data, unsigned length, uint8_t** out, unsigned* outLength);
// As above; fails when the result would pass limit bytes.
int DecompressBuffer(const void* data, unsigned length, uint8_t** out, unsigned* outLength, unsigned limit);

class CAesCipher;
// ECB loops: output length (length / 16 + 1) * 16. Encryption pads with 1 to
// 16 zero bytes. Decryption takes whole blocks only: a length that is not a
// multiple of 16 fails (0); the output's last block is zero.
int EncryptEcb(const CAesCipher& aes, const uint8_t* in, unsigned length, uint8_t* out, unsigned* outLength);
int DecryptEcb(const CAesCipher& aes, const uint8_t* in, unsigned length, uint8_t* out, unsigned* outLength);

class CZipStage {
public:
    // flags must hold CODEC_ZLIB and one of CODEC_ENCODE / CODEC_DECODE.
    // Decoding never produces more than limit bytes.
    int Transform(const void* data, int length, void** out, unsigned* outLength, int flags,
                  unsigned limit = CODEC_MAX_INFLATE) const;
};

class CCipherStage {
public:
    // flags must hold CODEC_AES and one of CODEC_ENCODE / CODEC_DECODE; the
    // key size must be 128, 192 or 256 bits. A null out only sets *outLength.
    int Transform(const uint8_t* key, int keyBits, const uint8_t* in, int length, uint8_t* out, unsigned* outLength,
                  int flags) const;
};

class CYatCodec {
public:
    CYatCodec(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags);
    virtual ~CYatCodec() = default;

    // mode CODEC_ENCODE: zip stage then cipher stage; CODEC_DECODE: the other
    // way round. The buffer is replaced by the result. 1 when both succeed.
    virtual int Process(CByteBuffer& data, int mode);
    virtual int Init(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags);
    virtual int RunZipStage(CByteBuffer& data, int mode);
    virtual int RunCipherStage(CByteBuffer& data, int mode);

private:
    const uint8_t* m_key;
    int m_keyBits;
    int m_cipherFlags;
    int m_zipFlags;
    CZipStage m_zip;
    CCipherStage m_cipher;
};
