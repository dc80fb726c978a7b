// The machine id's Windows side: the adapter list and the machine INI in
// the system folder.
#include "machine_id.h"

#include "mfc/winsys.h"
#include <iphlpapi.h>

#include <vector>

// Asks for the list twice: first for the size it needs, then for the data. ERROR_NO_DATA means
// there are no adapters and gives 0, while other failures give -1; MakeMachineId turns to the INI
// for both.
int GetEthernetAddresses(uint8_t buffer[ETHERNET_BUFFER_SIZE])
{
    memset(buffer, 0, ETHERNET_BUFFER_SIZE);
    ULONG size = 0;
    DWORD rc = ::GetAdaptersInfo(nullptr, &size);
    if (rc != ERROR_BUFFER_OVERFLOW || size == 0) {
        return rc == ERROR_NO_DATA ? 0 : -1;
    }
    std::vector<uint8_t> block(size);
    IP_ADAPTER_INFO* first = reinterpret_cast<IP_ADAPTER_INFO*>(block.data());
    if (::GetAdaptersInfo(first, &size) != ERROR_SUCCESS) {
        return -1;
    }
    std::vector<AdapterAddress> adapters;
    for (const IP_ADAPTER_INFO* a = first; a; a = a->Next) {
        // Address points into block rather than to a copy, so block must outlive the packing call
        // below.
        adapters.push_back(AdapterAddress{a->Type, a->Address, a->AddressLength});
    }
    return PackEthernetAddresses(adapters.data(), static_cast<int>(adapters.size()), buffer);
}

CString GetMachineIniPath()
{
    char dir[MAX_PATH] = {};
    UINT n = ::GetSystemDirectoryA(dir, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length written, so it counts as
    // failure too.
    if (n == 0 || n >= MAX_PATH) {
        dir[0] = '\0';
    }
    CString path;
    path.Format("%s\\%s", dir, kMachineIniName);
    return path;
}

void GetMachineId(char id[MACHINE_ID_MAX + 1])
{
    uint8_t buffer[ETHERNET_BUFFER_SIZE];
    int count = GetEthernetAddresses(buffer);
    // With a count of 0 or -1 the buffer's contents are not used.
    MakeMachineId(count, buffer, SystemProfile(), GetMachineIniPath(), id);
}

CString GetHallExePath()
{
    return ReadHallExePath(SystemProfile(), GetMachineIniPath());
}

CString GetHallDir()
{
    return HallDirFromExePath(GetHallExePath());
}
