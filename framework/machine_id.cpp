/*
 * Derives the machine id and the hall's folder from inputs passed in by the caller, without
 * calling the system for adapters or paths. PackEthernetAddresses fills the buffer that
 * MakeMachineId turns into hex, and its return value decides whether that buffer or the INI
 * supplies the id.
 */
#include "machine_id.h"

#include "game_text.h"
#include "yat_util.h"

#include <cstring>

int PackEthernetAddresses(const AdapterAddress* adapters, int count, uint8_t buffer[ETHERNET_BUFFER_SIZE])
{
    memset(buffer, 0, ETHERNET_BUFFER_SIZE);
    int found = 0;
    unsigned used = 0;
    bool full = false;
    for (int i = 0; adapters && i < count; ++i) {
        const AdapterAddress& a = adapters[i];
        if (a.Type != ADAPTER_TYPE_ETHERNET) {
            continue;
        }
        ++found;
        unsigned length = a.Length < ADAPTER_ADDRESS_MAX ? a.Length : ADAPTER_ADDRESS_MAX;
        // Once one address does not fit or is null, full stops all later copying, even of a
        // shorter address, but counting goes on. Twenty-one 6-byte addresses take 126 of the 128
        // bytes; the next is only counted.
        if (full || used + length > ETHERNET_BUFFER_SIZE || !a.Address) {
            full = true;
            continue;
        }
        memcpy(buffer + used, a.Address, length);
        used += length;
    }
    return found;
}

void MakeMachineId(int adapterCount, const uint8_t buffer[ETHERNET_BUFFER_SIZE], CProfileStore& profile,
                   const char* machineIni, char id[MACHINE_ID_MAX + 1])
{
    memset(id, 0, MACHINE_ID_MAX + 1);
    if (adapterCount > 0) {
        CString hex;
        BytesToHex(buffer, ETHERNET_BUFFER_SIZE, hex);
        // The 31 digits cover 15 bytes and the high half of the 16th; the memset above supplies
        // the terminator.
        memcpy(id, hex.GetString(), MACHINE_ID_MAX);
    } else {
        profile.GetString("SYSTEM", "UniqueID", "", id, MACHINE_ID_MAX + 1, machineIni);
    }
    TrimBlanks(id);
    // Only the INI path can end up empty here. Storing the made id lets the next run read the same
    // one.
    if (id[0] == '\0') {
        MakeRandomHexId(id);
        profile.WriteString("SYSTEM", "UniqueID", id, machineIni);
    }
}

CString ReadHallExePath(CProfileStore& profile, const char* machineIni)
{
    char path[MAX_PATH] = {};
    profile.GetString("SYSTEM", "ExePath", "", path, sizeof path, machineIni);
    return CString(path);
}

CString HallDirFromExePath(const char* exePath)
{
    if (!exePath || !*exePath) {
        return CString();
    }
    char out[SPLIT_PATH_OUT_MAX] = {};
    SplitPath(exePath, SPLIT_DRIVE | SPLIT_DIR, out);
    CString dir(out);
    // Without this return, the index of the last character would be -1.
    if (dir.IsEmpty()) {
        return dir;
    }
    char last = dir[dir.GetLength() - 1];
    if (last != '\\' && last != '/') {
        dir += '\\';
    }
    return dir;
}
