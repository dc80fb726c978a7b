// The seat program's command line.
#pragma once

#include <cstdint>
#include <string>

struct SeatOptions {
    std::string host = "127.0.0.1";
    int port = 31118;
    uint8_t key[16] = {};
    bool keySet = false;
    int chair = 0;
    int userId = 1001;
    int hands = 1;
    int replySeconds = 10;  // how long a request waits for its reply
};

// --host H --port N --key HEX32 --settings FILE (its [SERVER] Key= and
// Port=, overridden by options after it) --chair 0..3 --user N --hands N
// --reply-seconds N. false with error set on a bad or missing value; the
// message key is required.
bool ParseSeatOptions(int argc, const char* const* argv, SeatOptions& options, std::string& error);

// For the programs: parses the command line, or prints the error and the
// usage to stderr and returns false.
bool ParseSeatCommandLine(int argc, const char* const* argv, SeatOptions& options);
// One line of the seat's account on stdout, flushed.
void PrintSeatLine(const std::string& line);
