/*
 * Screens, decrypts and measures the records that pass between the hall and the client, keeping no
 * state between calls. AcceptHallRecord combines the sender check with the size limits of
 * HallRecordSizeFits, which leave room for the block padding that EncodeHallData adds.
 * ReadStartDataCounts works on the plain bytes, so encrypted start data has to go through
 * DecodeHallData first.
 */
#include "hall_records.h"

#include "yat_aes.h"
#include "yat_le.h"

#include <cstring>

bool IsHallRecordKindHandled(unsigned kind)
{
    return kind == HALL_CD_START_DATA || kind == HALL_CD_LOOKER_JOINED || kind == HALL_CD_USER_LEFT ||
           kind == HALL_CD_SHOW_USER;
}

// Both limits are inclusive. A user-left record may be 16 to 31 bytes and a single user record 320
// to 335, since padding to whole blocks adds at most 15.
bool HallRecordSizeFits(unsigned kind, size_t size)
{
    size_t least = 0;
    size_t most = 0;
    switch (kind) {
    case HALL_CD_START_DATA:
        least = START_DATA_USERS_OFFSET;
        most = HALL_MAX_START_DATA;
        break;
    case HALL_CD_LOOKER_JOINED:
    case HALL_CD_SHOW_USER:
        least = sizeof(GameUserInfo);
        most = least + HALL_BLOCK - 1;
        break;
    case HALL_CD_USER_LEFT:
        least = sizeof(HallUserLeftRecord);
        most = least + HALL_BLOCK - 1;
        break;
    default:
        return false;
    }
    return size >= least && size <= most;
}

bool AcceptHallRecord(unsigned kind, intptr_t sender, intptr_t hallWindow, size_t size)
{
    // A hall window of 0 means none was named, so it must not match a sender of 0.
    return hallWindow != 0 && sender == hallWindow && HallRecordSizeFits(kind, size);
}

int DecodeHallData(const uint8_t key[16], int length, uint8_t* out, const uint8_t* in)
{
    if (!key || length < 0 || (length > 0 && (!out || !in))) {
        return 0;
    }
    CAesCipher aes;
    if (!aes.SetKey(key, 128)) {
        return 0;
    }
    // Rounds down to whole blocks: of 35 bytes, 32 are decrypted and the last 3 are zeroed below.
    size_t whole = static_cast<size_t>(length) / HALL_BLOCK * HALL_BLOCK;
    for (size_t i = 0; i < whole; i += HALL_BLOCK) {
        aes.DecryptBlock(in + i, out + i);
    }
    if (static_cast<size_t>(length) > whole) {
        memset(out + whole, 0, static_cast<size_t>(length) - whole);
    }
    return 1;
}

size_t EncodedHallSize(size_t length)
{
    // Rounds up: 17 becomes 32, 16 stays 16 and 0 stays 0.
    return (length + HALL_BLOCK - 1) / HALL_BLOCK * HALL_BLOCK;
}

int EncodeHallData(const uint8_t key[16], size_t length, uint8_t* out, const uint8_t* in)
{
    if (!key || (length > 0 && (!out || !in))) {
        return 0;
    }
    CAesCipher aes;
    if (!aes.SetKey(key, 128)) {
        return 0;
    }
    for (size_t i = 0; i < length; i += HALL_BLOCK) {
        uint8_t block[HALL_BLOCK] = {};
        memcpy(block, in + i, length - i < HALL_BLOCK ? length - i : HALL_BLOCK);
        aes.EncryptBlock(block, out + i);
    }
    return 1;
}

bool ReadStartDataCounts(const uint8_t* data, size_t size, StartDataCounts& counts)
{
    if (!data || size < START_DATA_USERS_OFFSET) {
        return false;
    }
    const uint8_t* table = data + START_DATA_TABLE_OFFSET;
    int32_t players = GetLE32s(table + offsetof(TableInfo, PlayerCount));
    int32_t lookers = GetLE32s(table + offsetof(TableInfo, LookerOnCount));
    // Bounding both counts first keeps the sum below small and non-negative before it is converted
    // to size_t.
    if (players < 0 || players > MAX_PLAYERS || lookers < 0 || lookers > MAX_LOOKERS_ON) {
        return false;
    }
    // Two players and one looker-on need 620 + 3 * 320 = 1580 bytes. counts is left untouched on
    // any refusal.
    size_t need = START_DATA_USERS_OFFSET + static_cast<size_t>(players + lookers) * sizeof(GameUserInfo);
    if (need > size) {
        return false;
    }
    counts.Players = players;
    counts.LookersOn = lookers;
    return true;
}

unsigned HallExitReportKind(int lostInGame)
{
    return lostInGame ? HALL_CD_EXIT_REPORT_RUNNING : HALL_CD_EXIT_REPORT;
}
