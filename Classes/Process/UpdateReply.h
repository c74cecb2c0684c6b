#pragma once
// The update server's answer: one comma-separated line.
//
//   0 newest client version, 1 forced flag ("1"), 2 client download address, 3 resource base
//   address, 4 payment notification address, 5 log-upload address, 6 twice the package count N,
//   7 + 2i / 8 + 2i package address and size in kilobytes, 7 + 2N new resource number,
//   8 + 2N / 9 + 2N login server host and port, 10 + 2N role-registration address.
#include <string>
#include <vector>

struct S_UpdatePackage {
    std::string address;
    int sizeKb = 0;  // a negative size counts as 0
};

struct S_UpdateReply {
    std::string newestVersion;
    bool forced = false;
    std::string clientAddress;
    std::string resourceBase;
    std::string notifyAddress;
    std::string logAddress;
    int packageCount = 0;  // N; 0 when field 6 halves to 0 or below
    std::vector<S_UpdatePackage> packages;
    int newResourceNumber = 0;
    std::string loginHost;
    int loginPort = 0;
    std::string registAddress;
};

// The most packages a reply may list.
inline constexpr int kMaxUpdatePackages = 4096;

// Line breaks are dropped and the text split at every ",". False (and `out` untouched) for an
// empty body, fewer fields than 11 + 2N, a number field that is not a decimal integer, a package
// count above kMaxUpdatePackages or a login port outside 0..65535.
bool parseUpdateReply(const std::string& body, S_UpdateReply& out);
