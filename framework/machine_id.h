// The machine id that names the player's computer to the server, and the
// machine INI that the client shares with the hall ([SYSTEM] UniqueID and
// ExePath, in the Windows system folder), with the hall's folder that
// follows from it.
#pragma once

#include "profile_store.h"
#include "mfc/cstring.h"
#include "yat_types.h"

#include <cstdint>

constexpr int ETHERNET_BUFFER_SIZE = 128;
constexpr int MACHINE_ID_MAX = 31;   // characters; the field holds 32
constexpr int MACHINE_ID_MADE = 30;  // digits of an id the client makes
constexpr unsigned ADAPTER_TYPE_ETHERNET = 6;
constexpr unsigned ADAPTER_ADDRESS_MAX = 8;  // bytes of one hardware address
constexpr const char* kMachineIniName = "povk.ini";

// One adapter as the platform lists it.
struct AdapterAddress {
    unsigned Type;
    const uint8_t* Address;
    unsigned Length;
};
// Appends the Ethernet adapters' addresses to buffer (zeroed first) while
// the next one fits; returns the number of Ethernet adapters found.
int PackEthernetAddresses(const AdapterAddress* adapters, int count, uint8_t buffer[ETHERNET_BUFFER_SIZE]);

// The id from the address buffer when adapterCount > 0 (the first 31 digits
// of its lowercase hex); else [SYSTEM] UniqueID of the machine INI. Blanks
// at both ends are removed; an id left empty is made (30 random digits) and
// written to the INI. id holds 32 bytes.
void MakeMachineId(int adapterCount, const uint8_t buffer[ETHERNET_BUFFER_SIZE], CProfileStore& profile,
                   const char* machineIni, char id[MACHINE_ID_MAX + 1]);

// [SYSTEM] ExePath of the machine INI, empty when missing.
CString ReadHallExePath(CProfileStore& profile, const char* machineIni);
// Drive and folder of the hall's program, ending with a backslash; empty
// for an empty path.
CString HallDirFromExePath(const char* exePath);

#ifdef _WIN32
// The adapters through IP Helper; -1 when the list cannot be read.
int GetEthernetAddresses(uint8_t buffer[ETHERNET_BUFFER_SIZE]);
void GetMachineId(char id[MACHINE_ID_MAX + 1]);
// "%s\povk.ini" in the system folder.
CString GetMachineIniPath();
CString GetHallExePath();
CString GetHallDir();
#endif
